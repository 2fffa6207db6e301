#pragma once

#include <string>

// The two calibration texts as a check reads them and writes them back
// normalised: the calibration dialog's fields in the editor, plain strings
// elsewhere.
namespace lum::calibration {

enum class Sensor { Pressure, Humidity };

class CalibrationFields {
public:
    virtual ~CalibrationFields() = default;
    virtual std::string calibrationText(Sensor sensor) const = 0;
    virtual void setCalibrationText(Sensor sensor, const std::string& text) = 0;
};

} // namespace lum::calibration
