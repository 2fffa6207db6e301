#include "common/qtui/qstring.h"
#include "editor/area/rich_view_edit.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/named_case.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

// Every entry of every value box and of every marker reads whole: the text
// fits the field the style leaves beside the drop arrow. The test command runs
// these also at a 200 % scale factor.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

// The room a drop-down list of this size leaves for its label: the edit
// field less the pixel the label keeps from each side of it.
int labelRoom(const QWidget& widget, QSize size) {
    QStyleOptionComboBox opt;
    opt.initFrom(&widget);
    opt.editable = false;
    opt.rect = QRect(QPoint(0, 0), size);
    return widget.style()
               ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &widget)
               .width() -
           2;
}

// The width the editing area gives the object at `position` of its first
// paragraph.
int objectWidth(const TRichViewEdit& area, int position) {
    const QTextBlock block = area.document()->findBlock(position);
    area.document()->documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return 0;
    const int at = position - block.position();
    return qRound(line.cursorToX(at + 1) - line.cursorToX(at));
}

struct KindRow {
    const char* name;
    MarkerKind kind;
};
LUM_TEST_NAMED_ROWS(KindRow)

class EveryEntryReadsWhole : public testing::TestWithParam<KindRow> {
protected:
    test::FakePrompts prompts;
    TForm1 form{prompts};
};

TEST_P(EveryEntryReadsWhole, InTheValueBox) {
    const auto& info = effectprogram::markerKindInfo(GetParam().kind);
    const QComboBox* box = form.valueBox(GetParam().kind);
    EXPECT_GE(box->width(), info.width) << "the designed width is the least";
    const int room = labelRoom(*box, box->size());
    for (std::size_t e = 0; e < info.entryCount; ++e) {
        const QString entry = qtui::toQString(info.entry(e));
        EXPECT_LE(box->fontMetrics().horizontalAdvance(entry), room)
            << entry.toStdString() << " is cut off in a box " << box->width() << " wide";
    }
}

TEST_P(EveryEntryReadsWhole, InTheMarker) {
    const auto& info = effectprogram::markerKindInfo(GetParam().kind);
    TRichViewEdit& area = *form.rve;
    // The area lays its text out once it has a width to lay it out in.
    form.resize(900, 600);
    form.show();
    const QSize size(0, area.fontMetrics().height());
    for (std::size_t e = 0; e < info.entryCount; ++e) {
        area.clearDocument();
        area.insertMarker(GetParam().kind, static_cast<int>(e));
        const int width = objectWidth(area, 0);
        EXPECT_GE(width, info.width) << "the designed width is the least";
        const QString shown = qtui::toQString(info.prefix) + qtui::toQString(info.entry(e));
        EXPECT_LE(area.fontMetrics().horizontalAdvance(shown),
                  labelRoom(area, QSize(width, size.height() + 8)))
            << shown.toStdString() << " is cut off in a marker " << width << " wide";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryEntryReadsWhole,
                         testing::Values(KindRow{"OutputEffect", MarkerKind::Effect},
                                         KindRow{"Speed", MarkerKind::Speed},
                                         KindRow{"Font", MarkerKind::Font},
                                         KindRow{"Pause", MarkerKind::Pause},
                                         KindRow{"ClearEffect", MarkerKind::EffectClear},
                                         KindRow{"Information", MarkerKind::Info}),
                         lum::test::caseName);

} // namespace
} // namespace lum::editor
