// The live preview strip under the editing area: what it reads of the
// editor, its menu item, the paragraph it plays marked. Its choices are kept
// between runs by the editor's session with the other settings.
#include "editor/area/rich_view_edit.h"
#include "editor/preview/window/preview_strip.h"
#include "editor/window/form1.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTextBlock>
#include <algorithm>

namespace lum::editor {

QWidget* TForm1::buildLivePreview() {
    livePreview = new TPreviewStrip(
        [this] {
            DocumentSnapshot snapshot = rve->snapshot();
            const QTextBlock block = rve->textCursor().block();
            previewBlock_ = block.blockNumber();
            // The paragraph's first item is the first that starts in its
            // block; an empty paragraph plays from the next item on.
            const auto first = std::find_if(
                snapshot.places.begin(), snapshot.places.end(),
                [&](const ItemPlace& place) { return place.start >= block.position(); });
            return TPreviewStrip::Source{std::move(snapshot.document),
                                         static_cast<std::size_t>(first - snapshot.places.begin()),
                                         fieldValues_};
        },
        this);
    connect(rve->document(), &QTextDocument::contentsChanged, livePreview,
            [this] { livePreview->documentEdited(); });
    connect(rve, &QTextEdit::cursorPositionChanged, livePreview, [this] {
        livePreview->caretInParagraph(static_cast<std::size_t>(rve->textCursor().blockNumber()));
    });
    connect(livePreview, &TPreviewStrip::errorClicked, this, [this](std::size_t item, bool before) {
        if (before)
            rve->placeCaretBeforeItem(item);
        else
            rve->selectItem(item);
        rve->setFocus();
    });
    connect(livePreview, &TPreviewStrip::restarted, this, [this] {
        markPlayedParagraph(livePreview->model().playFrom() == preview::PlayFrom::Caret);
    });
    return livePreview;
}

void TForm1::addLivePreviewMenuItem(QMenu* run) {
    mitLivePreview = run->addAction(QCoreApplication::translate("EditorWindow", "Живой просмотр"));
    mitLivePreview->setShortcut(QKeySequence(QStringLiteral("Ctrl+F11")));
    mitLivePreview->setCheckable(true);
    mitLivePreview->setChecked(livePreview->stripShown());
    connect(mitLivePreview, &QAction::toggled, this, [this](bool shown) {
        livePreview->setStripShown(shown);
        if (!shown)
            markPlayedParagraph(false);
    });
}

void TForm1::markPlayedParagraph(bool marked) {
    const QTextBlock block = rve->document()->findBlockByNumber(previewBlock_);
    if (marked && block.isValid())
        rve->markParagraph(block);
    else
        rve->clearParagraphMark();
}

} // namespace lum::editor
