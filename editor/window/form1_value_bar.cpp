// The value bar: the six value boxes from which markers are made, the image
// editor button and the two colour buttons.
#include "common/qtui/qstring.h"
#include "editor/area/drop_down_width.h"
#include "editor/area/rich_view_edit.h"
#include "editor/commands/colour_buttons.h"
#include "editor/window/form1.h"
#include "editor/window/tool_icons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace lum::editor {

namespace {

using effectprogram::MarkerKind;

constexpr int kValueBarHeight = 80;
constexpr int kRowOneLabel = 4;
constexpr int kRowOneBox = 20;
constexpr int kRowTwo = 50;
constexpr int kGap = 6;

// A colour button raised, and pressed: sunk into a thick dark blue frame on
// a light blue ground.
constexpr char kColourButtonStyle[] =
    "QToolButton { border: 1px solid #8c8c8c; border-radius: 2px; background: #f0f0f0; }"
    "QToolButton:hover { border-color: #3c78d8; }"
    "QToolButton:checked { border: 3px solid #0a2d8c; background: #8cb4ff; }";

// Typing into a closed list drops it down, so the letters go on to pick an
// entry. The letter only moves the list's highlight: the box itself would
// choose the entry it finds at once, and a choice inserts a marker, so that
// Esc could no longer leave the document as it was.
class DropDownOnTyping : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* box = static_cast<QComboBox*>(watched);
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                !box->view()->isVisible()) {
                box->showPopup();
                box->view()->keyboardSearch(key->text());
                return true;
            }
        }
        return false;
    }
};

QLabel* valueLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: blue"));
    label->move(left, top);
    return label;
}

} // namespace

QWidget* TForm1::buildValueBar() {
    auto* panel = new QWidget(this);
    panel->setObjectName("panel");
    QFont small = panel->font();
    small.setPointSize(8);
    panel->setFont(small);

    // The designed positions are the least each control gets: a larger font
    // (a high-resolution screen, a user's setting) moves the rows and
    // columns apart instead of cutting texts off or laying them over each
    // other.
    const int labelHeight = QFontMetrics(small).height();
    const int rowOneBox = std::max(kRowOneBox, kRowOneLabel + labelHeight + 2);

    // First row: the five value boxes under their labels, left to right.
    int left = kGap;
    int rowOneBottom = 0;
    auto* typingFilter = new DropDownOnTyping(this);
    for (std::size_t i = 0; i < effectprogram::kAllMarkerKinds.size(); ++i) {
        const MarkerKind kind = effectprogram::kAllMarkerKinds[i];
        const auto& info = effectprogram::markerKindInfo(kind);
        auto* box = new QComboBox(panel);
        box->setEditable(false);
        QStringList entries;
        for (std::size_t e = 0; e < info.entryCount; ++e)
            entries.append(qtui::translated("MarkerKinds", info.entry(e)));
        box->addItems(entries);
        // Each list drops down whole.
        box->setMaxVisibleItems(box->count());
        box->setCurrentIndex(info.toolbarStartIndex);
        box->setToolTip(qtui::translated("MarkerKinds", info.hint));
        box->setFixedWidth(dropDownWidth(*box, entries, info.width));
        box->setObjectName(qtui::toQString(info.valueBox));
        // Only the user's choice inserts a marker: setting the start values
        // above does not, because `activated` follows the user alone.
        connect(box, &QComboBox::activated, this,
                [this, kind] { runCommand([this, kind] { insertMarker(kind); }); });
        valueBoxes_[i] = box;

        if (kind == MarkerKind::Info)
            continue; // on the second row
        const QLabel* label =
            valueLabel(panel, qtui::translated("MarkerKinds", info.title), left, kRowOneLabel);
        box->move(left, rowOneBox);
        rowOneBottom = std::max(rowOneBottom, rowOneBox + box->sizeHint().height());
        left += std::max(box->width(), label->sizeHint().width()) + kGap;
    }
    EffectCB = valueBox(MarkerKind::Effect);
    SpeedCB = valueBox(MarkerKind::Speed);
    fontCB = valueBox(MarkerKind::Font);
    PauseCB = valueBox(MarkerKind::Pause);
    EffectClearCB = valueBox(MarkerKind::EffectClear);
    InfoCB = valueBox(MarkerKind::Info);
    EffectCB->installEventFilter(typingFilter);
    InfoCB->installEventFilter(typingFilter);

    // Second row: the image editor, the colour buttons, the information box.
    const int rowTwo = std::max(kRowTwo, rowOneBottom + kGap);
    gEditor = new QPushButton(
        QCoreApplication::translate("EditorWindow", "Графический редактор..."), panel);
    gEditor->setToolTip(QCoreApplication::translate("EditorWindow", "Графический редактор"));
    const int editorHeight = std::max(25, gEditor->sizeHint().height());
    gEditor->setGeometry(kGap, rowTwo, std::max(153, gEditor->sizeHint().width()), editorHeight);
    gEditor->setEnabled(false);
    connect(gEditor, &QPushButton::clicked, this,
            [this] { runCommand([this] { gEditorClick(); }); });

    const int labelTop = rowTwo + (editorHeight - labelHeight) / 2;
    int x = std::max(165, gEditor->geometry().right() + kGap);
    const QLabel* colourLabel =
        valueLabel(panel, QCoreApplication::translate("EditorWindow", "Цвет"), x, labelTop);
    x = std::max(x + 31, colourLabel->geometry().x() + colourLabel->sizeHint().width() + 4);
    auto colourButton = [&](ToolIcon icon, const QString& hint) {
        auto* b = new QToolButton(panel);
        b->setIcon(toolIcon(icon));
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        // The style's own pressed look is a shade of grey a user cannot
        // tell from the raised one; the colour the next text gets must be
        // plain to see.
        b->setStyleSheet(QString::fromLatin1(kColourButtonStyle));
        b->setToolTip(hint);
        b->setGeometry(x, rowTwo, 25, 25);
        x += 27;
        return b;
    };
    btnRed = colourButton(ToolIcon::Red, QCoreApplication::translate("EditorWindow", "Красный"));
    btnBlackOnRed =
        colourButton(ToolIcon::BlackOnRed,
                     QCoreApplication::translate("EditorWindow", "Чёрный на красном фоне"));
    connect(btnRed, &QToolButton::clicked, this, [this] { runCommand([this] { btnRedClick(); }); });
    connect(btnBlackOnRed, &QToolButton::clicked, this, [this] { runCommand([this] { clea(); }); });

    const auto& info = effectprogram::markerKindInfo(MarkerKind::Info);
    x = std::max(258, x + 8);
    QLabel* infoLabel = valueLabel(panel, qtui::translated("MarkerKinds", info.title), x, labelTop);
    InfoCB->move(x + infoLabel->sizeHint().width() + kGap, rowTwo + 1);
    panel->setFixedHeight(std::max(
        kValueBarHeight, rowTwo + std::max(editorHeight, InfoCB->sizeHint().height()) + 5));
    // The window grows with the bar rather than cutting its last box off.
    panel->setMinimumWidth(std::max(left, InfoCB->geometry().right() + 1 + kGap));
    return panel;
}

void TForm1::insertMarker(MarkerKind kind) {
    const QComboBox* box = valueBox(kind);
    rve->insertMarker(kind, box->currentIndex());
    if (isVisible())
        rve->setFocus();
}

// The buttons then show the caret's new style through currentTextStyleChanged.
void TForm1::btnRedClick() {
    rve->applyColourPair(kRedPair.text, kRedPair.background);
}

void TForm1::clea() {
    rve->applyColourPair(kBlackOnRedPair.text, kBlackOnRedPair.background);
}

void TForm1::rveCurTextStyleChanged() {
    const auto& styles = rve->textStyles();
    const int n = rve->currentTextStyle();
    const document::TextStyle& style =
        n >= 0 && std::size_t(n) < styles.size() ? styles[std::size_t(n)] : styles.front();
    const PressedButtons pressed = pressedButtons(style);
    btnRed->setChecked(pressed.red);
    btnBlackOnRed->setChecked(pressed.blackOnRed);
}

} // namespace lum::editor
