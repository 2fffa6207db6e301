#pragma once

#include "editor/imageeditor/image_editor.h"
#include "editor/imageeditor/picture_target.h"
#include "tests/support/fake_file_dialogs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace lum::test {

// The document side of the image editor: what stands at the caret, and the
// pictures inserted.
class FakeTarget : public imageeditor::PictureTarget {
public:
    struct Inserted {
        image::Bitmap picture;
        int displayWidth = 0;
        int displayHeight = 0;
    };

    std::optional<image::Bitmap> pictureAtCaret() const override { return atCaret; }
    void insertPicture(const image::Bitmap& picture, int w, int h) override {
        if (failInsert)
            throw std::runtime_error("the document refuses");
        inserted.push_back({picture, w, h});
    }

    std::optional<image::Bitmap> atCaret;
    bool failInsert = false;
    std::vector<Inserted> inserted;
};

// The image editor's file dialogs and questions, each one the test did not
// expect a failure; the image import offers no conversion unless a test says
// so.
class ScriptedPrompts : public FakeFileDialogs<imageeditor::ImageEditorPrompts> {
public:
    ScriptedPrompts() { strict = true; }
};

// The words of the image editor's question about unsaved changes.
inline const std::string kPictureQuestion = "Изображение было изменено: Сохранить в файл?";

} // namespace lum::test
