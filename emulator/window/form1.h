#pragma once

#include "emulator/interpreter/engine.h"
#include "emulator/window/window_host.h"

#include <QWidget>
#include <filesystem>
#include <memory>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TExPanel;

// The emulator window: the LED panel in a scroll box, pixel size,
// resolution and colour settings, Start and Stop. Playback runs nested in
// this window's event handling (see WindowHost), so every handler stays
// usable while the sign plays.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `programFile` is the effect program played, read again at every pass.
    explicit TForm1(std::filesystem::path programFile, QWidget* parent = nullptr);
    ~TForm1() override;

    // cmpres8.dat in the data folder the editor writes to.
    static std::filesystem::path defaultProgramFile();

    bool playing() const { return playing_; }
    const lum::interpreter::Engine& engine() const { return *engine_; }
    WindowHost& host() { return *host_; }
    int pixelSize() const;
    int displayWidth() const;

    QPushButton* Button1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    // Says why the panel shows nothing (no program, one too large...).
    QLabel* ProgramProblem = nullptr;
    QColorDialog* ColorDialog1 = nullptr;
    QColorDialog* ColorDialog2 = nullptr;
    QColorDialog* ColorDialog3 = nullptr;
    TExPanel* panel = nullptr;

    void Button1Click(); // Start: plays until stopped
    void Button2Click(); // Stop: playback ends at the end of the pass
    void ComboBox1Change();
    void ComboBox2Change();
    void Button6Click();
    void Button7Click();
    void Button8Click();

    // Brings the window to the top (asked by another emulator or the editor).
    void bringToTop();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void createControls();
    void layoutControls();
    void placePanel(int width, int height);
    bool pickColor(QColorDialog* dialog, const QColor& current, QColor& chosen);

    QWidget* scrollContent_ = nullptr;
    QWidget* controls_ = nullptr;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<lum::interpreter::Engine> engine_;
    bool playing_ = false;
    bool activated_ = false;
};
