// The value bar: the six value boxes from which markers are made, the image
// editor button and the two colour buttons.
#include "editor/app/form1.h"
#include "editor/app/rich_view_edit.h"
#include "editor/app/tool_icons.h"
#include "editor/commands/colour_buttons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace lum::editor {

namespace {

using effectprogram::MarkerKind;

constexpr int kValueBarHeight = 80;
constexpr int kRowOneLabel = 4;
constexpr int kRowOneBox = 20;
constexpr int kRowTwo = 50;
constexpr int kGap = 6;

// The hints of the value boxes, which the markers made from them show too.
const char* hintOf(MarkerKind kind) {
    switch (kind) {
    case MarkerKind::Effect:
        return "Режим вывода текста";
    case MarkerKind::Speed:
        return "Скорость вывода";
    case MarkerKind::Font:
        return "Шрифт текста";
    case MarkerKind::Pause:
        return "Пауза";
    case MarkerKind::EffectClear:
        return "Режим очистки дисплея";
    case MarkerKind::Info:
        return "Вывести дополнительную информацию";
    }
    return "";
}

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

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
    panel->setFixedHeight(kValueBarHeight);
    QFont small = panel->font();
    small.setPointSize(8);
    panel->setFont(small);

    // First row: the five value boxes under their labels, left to right.
    int left = kGap;
    auto* typingFilter = new DropDownOnTyping(this);
    for (std::size_t i = 0; i < effectprogram::kAllMarkerKinds.size(); ++i) {
        const MarkerKind kind = effectprogram::kAllMarkerKinds[i];
        const auto& info = effectprogram::markerKindInfo(kind);
        auto* box = new QComboBox(panel);
        box->setEditable(false);
        for (std::size_t e = 0; e < info.entryCount; ++e)
            box->addItem(text(info.entry(e)));
        // Each list drops down whole.
        box->setMaxVisibleItems(box->count());
        box->setCurrentIndex(info.toolbarStartIndex);
        box->setToolTip(QString::fromUtf8(hintOf(kind)));
        box->setFixedWidth(info.width);
        box->setObjectName(text(info.valueBox));
        // Only the user's choice inserts a marker: setting the start values
        // above does not, because `activated` follows the user alone.
        connect(box, &QComboBox::activated, this,
                [this, kind] { runCommand([this, kind] { insertMarker(kind); }); });
        valueBoxes_[i] = box;

        if (kind == MarkerKind::Info)
            continue; // on the second row
        valueLabel(panel, text(info.title), left, kRowOneLabel);
        box->move(left, kRowOneBox);
        left += info.width + kGap;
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
    gEditor = new QPushButton(QStringLiteral("Графический редактор..."), panel);
    gEditor->setToolTip(QStringLiteral("Графический редактор"));
    gEditor->setGeometry(kGap, kRowTwo, 153, 25);
    gEditor->setEnabled(false);
    connect(gEditor, &QPushButton::clicked, this,
            [this] { runCommand([this] { gEditorClick(); }); });

    valueLabel(panel, QStringLiteral("Цвет"), 165, kRowTwo + 5);
    auto colourButton = [&](ToolIcon icon, const char* hint, int x) {
        auto* b = new QToolButton(panel);
        b->setIcon(toolIcon(icon));
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        b->setToolTip(QString::fromUtf8(hint));
        b->setGeometry(x, kRowTwo, 25, 25);
        return b;
    };
    btnRed = colourButton(ToolIcon::Red, "Красный", 196);
    btnBlackOnRed = colourButton(ToolIcon::BlackOnRed, "Чёрный на красном фоне", 223);
    connect(btnRed, &QToolButton::clicked, this, [this] { runCommand([this] { btnRedClick(); }); });
    connect(btnBlackOnRed, &QToolButton::clicked, this, [this] { runCommand([this] { clea(); }); });

    const auto& info = effectprogram::markerKindInfo(MarkerKind::Info);
    QLabel* infoLabel = valueLabel(panel, text(info.title), 258, kRowTwo + 5);
    InfoCB->move(258 + infoLabel->sizeHint().width() + kGap, kRowTwo + 1);
    return panel;
}

void TForm1::insertMarker(MarkerKind kind) {
    const QComboBox* box = valueBox(kind);
    rve->insertMarker(kind, box->currentIndex());
    if (isVisible())
        rve->setFocus();
}

void TForm1::btnRedClick() {
    rve->applyColourPair(kRedPair.text, kRedPair.background);
    rveCurTextStyleChanged();
}

void TForm1::clea() {
    rve->applyColourPair(kBlackOnRedPair.text, kBlackOnRedPair.background);
    rveCurTextStyleChanged();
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
