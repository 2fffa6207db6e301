#pragma once

#include "editor/document/document.h"
#include "editor/document/field_values.h"
#include "editor/preview/frame_mailbox.h"
#include "editor/preview/live_preview.h"
#include "editor/preview/preview_player.h"
#include "emulator/panel/led_raster.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace lum::editor {

// The live preview strip under the editing area: the sign's LEDs drawn by
// the emulator's rasteriser, playing the document from the caret's
// paragraph; below them the whole-message and pause buttons, the width and
// the pixel size, and the log line of an error. It only wires controls,
// timers and frames to LivePreview and PreviewPlayer.
class TPreviewStrip : public QWidget {
    Q_OBJECT
public:
    // What the strip reads of the editor when a restart is due.
    struct Source {
        document::Document document;
        std::size_t caretParagraphItem = 0; // the first item of the caret's paragraph
        document::FieldValues fieldValues;  // what the fields hold
    };

    TPreviewStrip(std::function<Source()> source, QWidget* parent = nullptr,
                  preview::PlayerOptions options = {});
    ~TPreviewStrip() override;

    // From the editor.
    void documentEdited();
    void caretInParagraph(std::size_t paragraph);
    // Shows or hides the strip; hidden, it compiles and plays nothing.
    void setStripShown(bool shown);
    bool stripShown() const { return model_.shown(); }

    // Width in columns and LED side in pixels, from the emulator's lists.
    void setDisplayWidth(int columns);
    void setPixelSize(int pixels);
    int pixelSize() const { return raster_.pixelSize(); }

    const preview::LivePreview& model() const { return model_; }
    // The clock edits and restarts are timed by; tests give one they move.
    void setClock(std::function<preview::Clock::time_point()> clock) { clock_ = std::move(clock); }
    // Runs a due restart now instead of at its timer.
    void restartIfDue();
    // Draws the newest frame now instead of at the next screen refresh.
    void drawNewestFrame();
    // How many programs have been played so far.
    std::uint64_t plays() const { return player_->currentPlay(); }
    // Whether a frame of the program that plays now has been drawn.
    bool drewCurrentPlay() const { return shownPlay_ == player_->currentPlay(); }

    QToolButton* btnWhole = nullptr;
    QToolButton* btnPause = nullptr;
    QComboBox* widthBox = nullptr;
    QComboBox* pixelBox = nullptr;
    QLabel* errorLine = nullptr;

signals:
    // The error line was clicked: show the faulty item as the check does.
    void errorClicked(std::size_t item, bool caretBefore);
    // A new program plays from `item` of the document the source gave.
    void restarted(std::size_t item);
    // Shown or hidden, the width or the pixel size changed: the choice is
    // to be kept.
    void settingsChanged();

private:
    class LedView;

    void scheduleRestart();
    void restart();
    void frameArrived();
    void layoutPanel();
    void showError();

    std::function<Source()> source_;
    std::function<preview::Clock::time_point()> clock_ = [] { return preview::Clock::now(); };
    panel::LedRaster raster_;
    preview::FrameMailbox mailbox_;
    QTimer restartTimer_;
    QTimer drawTimer_;
    QElapsedTimer lastDrawn_;
    std::uint64_t shownPlay_ = 0;
    LedView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // Last, so that the worker is joined before anything it hands frames to
    // goes.
    std::unique_ptr<preview::PreviewPlayer> player_;
    preview::LivePreview model_;
};

} // namespace lum::editor
