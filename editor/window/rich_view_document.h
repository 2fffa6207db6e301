/*
 * Adapts the rich text area to the interface the file commands work on, by forwarding each call.
 * The modified flag stays in the QTextDocument and no copy of it is kept here.
 */
#pragma once

#include "editor/area/rich_view_edit.h"
#include "editor/commands/file_commands.h"

#include <QTextDocument>

// The file commands' view of the document in the editing area.
namespace lum::editor {

class RichViewDocument final : public EditedDocument {
public:
    // Only a reference is stored, so the editing area must outlive this object.
    explicit RichViewDocument(TRichViewEdit& rve) : rve_(rve) {}

    bool isModified() const override { return rve_.document()->isModified(); }
    void setModified(bool modified) override { rve_.document()->setModified(modified); }
    void clearDocument() override { rve_.clearDocument(); }
    void loadDocument(const document::Document& doc) override { rve_.loadDocument(doc); }
    document::Document document() const override { return rve_.toDocument(); }

private:
    TRichViewEdit& rve_;
};

} // namespace lum::editor
