#pragma once

#include <QIcon>

// The pictures of the editor's buttons, drawn here so that they look the same
// on every desktop and need no image files.
namespace lum::editor {

enum class ToolIcon {
    New,
    Open,
    Save,
    SaveAs,
    Check, // a white page with a red tick
    Preview,
    Link,
    Close,
    Red,        // red letter on no background
    BlackOnRed, // black letter on red
};

QIcon toolIcon(ToolIcon icon);

} // namespace lum::editor
