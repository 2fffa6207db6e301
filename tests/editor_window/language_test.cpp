#include "editor/area/rich_view_edit.h"
#include "editor/area/text_objects.h"
#include "editor/window/field_values_dialog.h"
#include "editor/window/find_dialog.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"
#include "tests/support/window_texts.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

// The main window, its find and field values dialogs, in English and in
// Russian; and documents the same whichever the windows speak.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

TEST(EditorWindowLanguage, EnglishShowsNoRussianButTheProductName) {
    const lum::test::EnglishWindows english;
    ASSERT_TRUE(english.loaded());
    test::FakePrompts prompts;
    TForm1 form{prompts};
    EXPECT_EQ(lum::test::russianTexts(form), "");
    TFindDialog find;
    EXPECT_EQ(lum::test::russianTexts(find), "");
    TFieldValuesDialog values(document::FieldValues{{"price", "12,50"}});
    EXPECT_EQ(lum::test::russianTexts(values), "");
    EXPECT_EQ(form.EffectCB->itemText(0), "Left");
    EXPECT_EQ(form.menuBar()->actions().first()->text(), "&File");
}

TEST(EditorWindowLanguage, RussianKeepsTheWindowsTexts) {
    test::FakePrompts prompts;
    TForm1 form{prompts};
    QStringList menus;
    for (const QAction* a : form.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Файл", "&Правка", "&Вставка", "В&ыполнить"}));
    EXPECT_EQ(form.EffectCB->itemText(0), "Слева");
    EXPECT_EQ(form.EffectCB->toolTip(), "Режим вывода текста");
    EXPECT_EQ(form.PauseCB->itemText(0), "0,1 сек.");
    EXPECT_EQ(form.btnBlackOnRed->toolTip(), "Чёрный на красном фоне");
    EXPECT_EQ(form.rve->toolTip(),
              "Начните работу со вставки эффекта вывода, затем введите Ваш текст");
    TFindDialog find;
    EXPECT_EQ(find.windowTitle(), "Найти");
}

// A marker shows its entries in the windows' language; the document keeps
// them as they stand, and an entry of the document's own shows as it is.
TEST(EditorWindowLanguage, MarkersShowEnglishAndKeepTheirEntries) {
    const lum::test::EnglishWindows english;
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "В.Слева"), "Out.Left");
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Pause, "П.0,5 сек."), "P.0.5 s");
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Speed, "С.10"), "Sp.10");
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "Слева"), "Слева");
    EXPECT_EQ(shownMarkerEntry(MarkerKind::Effect, "В.Своё"), "В.Своё");
}

// The same commands write the same document in either language.
TEST(EditorWindowLanguage, DocumentsAreTheSameInBothLanguages) {
    struct Saved {
        document::Document document;
        std::string file;
    };
    const auto saved = [](const std::filesystem::path& file) {
        test::FakePrompts prompts;
        TForm1 form{prompts};
        for (const MarkerKind kind : effectprogram::kAllMarkerKinds)
            form.insertAction(kind)->trigger();
        form.EffectClearCB->setCurrentIndex(5);
        emit form.EffectClearCB->activated(5);
        prompts.saveChoices.push_back(file);
        EXPECT_TRUE(form.mitSaveClick());
        return Saved{form.rve->toDocument(), lum::test::readFile(file)};
    };
    const lum::test::TempDir dir;
    const Saved russian = saved(dir.path() / "ru.abc");
    std::optional<Saved> english;
    {
        const lum::test::EnglishWindows inEnglish;
        english = saved(dir.path() / "en.abc");
    }
    EXPECT_FALSE(russian.file.empty());
    EXPECT_TRUE(russian.file == english->file) << "the files differ";
    EXPECT_EQ(russian.document, english->document);
    const auto& marker = std::get<document::MarkerItem>(english->document.paragraphs[0].items[0]);
    EXPECT_EQ(marker.entries[0], "В.Слева");
}

} // namespace
} // namespace lum::editor
