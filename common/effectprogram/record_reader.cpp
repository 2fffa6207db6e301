/*
 * Splits an effect program into items with a state machine that sees one byte at a time and never
 * looks ahead. take() chooses by stage_ what the byte may be, names its item and sets the stage
 * for the next byte. Codes with one operand pass through opens(), which remembers where to go on
 * afterwards. Pictures count their width bytes and columns instead, and the end marker leads to
 * two calibration bytes.
 */
#include "common/effectprogram/record_reader.h"

#include "common/effectprogram/codes.h"

namespace lum::effectprogram {
namespace {

// The settings, which stand at the top level and inside either record.
std::optional<ItemKind> setting(std::uint8_t b) {
    switch (b) {
    case EFFECT_FONT:
        return ItemKind::Font;
    case EFFECT_SPEED:
        return ItemKind::Speed;
    case EFFECT_PAUSE:
        return ItemKind::Pause;
    default:
        // Not an error in itself: take() goes on to try the other codes of its stage.
        return std::nullopt;
    }
}

} // namespace

// For EFFECT_SPEED inside an output record, awaited_ becomes Speed and afterOperand_ OutputRecord,
// so the next byte completes the speed and the record goes on.
RecordByte RecordReader::opens(ItemKind item, Stage after) {
    stage_ = Stage::Operand;
    awaited_ = item;
    afterOperand_ = after;
    return {item, true, false};
}

std::optional<RecordByte> RecordReader::refuse() {
    stage_ = Stage::Refused;
    return std::nullopt;
}

std::optional<RecordByte> RecordReader::take(std::uint8_t b) {
    switch (stage_) {
    case Stage::TopLevel:
        if (const auto s = setting(b))
            return opens(*s, Stage::TopLevel);
        switch (b) {
        case EFFECT_PLACE:
            return opens(ItemKind::OutputEffect, Stage::OutputRecord);
        case EFFECT_CLEAR:
            return opens(ItemKind::ClearEffect, Stage::ClearRecord);
        case PROGRAM_LEAD_IN:
            return opens(ItemKind::LeadIn, Stage::TopLevel);
        case PROGRAM_END:
            stage_ = Stage::Calibration;
            awaited_ = ItemKind::PressureCalibration;
            return RecordByte{ItemKind::EndMarker, true, true};
        default:
            return refuse();
        }
    // Any value is accepted here, even one that equals a code; ranges of indexes are not checked.
    case Stage::Operand:
        stage_ = afterOperand_;
        return RecordByte{awaited_, false, true};
    case Stage::OutputRecord:
        // Tested before the codes, so that every byte that is no record code counts as a
        // character.
        if (!isRecordCode(b))
            return RecordByte{ItemKind::Text, true, true};
        if (const auto s = setting(b))
            return opens(*s, Stage::OutputRecord);
        switch (b) {
        case EFFECT_END:
            stage_ = Stage::TopLevel;
            return RecordByte{ItemKind::RecordEnd, true, true};
        case EFFECT_COLOR:
            return opens(ItemKind::Color, Stage::OutputRecord);
        case EFFECT_IMAGE:
            stage_ = Stage::PictureWidth;
            widthBytes_ = 0;
            columnsLeft_ = 0;
            return RecordByte{ItemKind::Picture, true, false};
        default: // EFFECT_DATETIME, the last code a record holds
            return opens(ItemKind::Info, Stage::OutputRecord);
        }
    case Stage::ClearRecord:
        if (b == EFFECT_END) {
            stage_ = Stage::TopLevel;
            return RecordByte{ItemKind::RecordEnd, true, true};
        }
        // A clear record holds settings only: a character, colour, picture or information code is
        // refused.
        if (const auto s = setting(b))
            return opens(*s, Stage::ClearRecord);
        return refuse();
    case Stage::PictureWidth:
        // The high byte comes first: 0x01 and then 0x2C give 1 << 8 | 0x2C = 300 columns.
        columnsLeft_ = columnsLeft_ << 8 | b;
        if (++widthBytes_ < 2)
            return RecordByte{ItemKind::Picture, false, false};
        // A picture of width 0 has no columns and must skip their stage, where the unsigned count
        // would wrap below zero.
        stage_ = columnsLeft_ == 0 ? Stage::OutputRecord : Stage::PictureColumns;
        return RecordByte{ItemKind::Picture, false, true};
    case Stage::PictureColumns:
        // Columns are counted, not examined, so a column byte equal to EFFECT_END does not close
        // the record.
        if (--columnsLeft_ == 0)
            stage_ = Stage::OutputRecord;
        return RecordByte{ItemKind::PictureColumns, true, true};
    case Stage::Calibration:
        // awaited_ tells the two calibration bytes apart: the first moves it on to humidity, the
        // second finishes the program.
        if (awaited_ == ItemKind::PressureCalibration) {
            awaited_ = ItemKind::HumidityCalibration;
            return RecordByte{ItemKind::PressureCalibration, true, true};
        }
        stage_ = Stage::Finished;
        return RecordByte{ItemKind::HumidityCalibration, true, true};
    case Stage::Finished: // and stays so: the bytes after a program are not part of it
        return std::nullopt;
    case Stage::Refused:
        break;
    }
    return refuse();
}

} // namespace lum::effectprogram
