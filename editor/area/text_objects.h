#pragma once

#include "editor/document/document.h"

#include <QTextCharFormat>
#include <QTextFormat>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How the items of a source document ride in a QTextDocument. A text run is
// ordinary text whose character format carries its style number; every other
// item is one object replacement character whose format carries the item's
// data, so undo and redo keep it as it was.
namespace lum::editor {

enum ObjectType : int {
    kMarkerObject = QTextFormat::UserObject + 1,
    kPictureObject = QTextFormat::UserObject + 2,
    kControlObject = QTextFormat::UserObject + 3,
    kFieldObject = QTextFormat::UserObject + 4,
};

enum Property : int {
    kTextStyleProperty = QTextFormat::UserProperty + 1, // int: text style number
    kParagraphStyleProperty,                            // int, on block formats
    kMarkerKindProperty,                                // int: MarkerKind
    kMarkerSelectedProperty,                            // int: -1 or an entry
    kMarkerEntriesProperty,                             // MarkerEntries
    kMarkerWidthProperty,                               // int: pixels
    kPictureProperty,                                   // PicturePtr
    kPictureImageProperty,                              // QImage shown
    kPictureKeyProperty,                                // int: spreads format hashes
    kPictureDisplayWidthProperty,                       // int, -1: own size
    kPictureDisplayHeightProperty,                      // int, -1: own size
    kControlClassProperty,                              // QString
    kTextItemProperty,  // int: which text item of a loaded file the text was
    kFieldNameProperty, // QString, on a field object
};

// The entries of a marker, shared between the markers that hold the same list
// (all markers with the kind's standard list share one).
using MarkerEntries = std::shared_ptr<const std::vector<std::string>>;
using PicturePtr = std::shared_ptr<const document::PictureItem>;

MarkerEntries sharedEntries(effectprogram::MarkerKind kind, std::vector<std::string> entries);

QTextCharFormat markerFormat(const document::MarkerItem& marker);
QTextCharFormat pictureFormat(const document::PictureItem& picture);
QTextCharFormat controlFormat(const document::ControlItem& control);
// A field rides in the character format of its text style (`textFormat`),
// so that it takes the colour of the text around it as typed text does.
QTextCharFormat fieldFormat(const document::FieldItem& field, QTextCharFormat textFormat);

// The item an object format stands for (nullopt for a format that is none
// of ours).
std::optional<document::MarkerItem> markerOf(const QTextFormat& format);
std::optional<document::PictureItem> pictureOf(const QTextFormat& format);
std::optional<document::ControlItem> controlOf(const QTextFormat& format);
std::optional<document::FieldItem> fieldOf(const QTextFormat& format);

// The picture's size on screen: its display size, else its own.
QSize pictureDisplaySize(const QTextFormat& format);

// The hint a marker shows: the hint of the value box it copies.
QString markerHint(effectprogram::MarkerKind kind);

// The entry a marker shows, or an empty text when none is selected.
QString shownEntry(const QTextFormat& format);

// A marker's entry as the editing area shows it: one of the kind's own
// entries with its prefix ("В.Слева") in the windows' language, any other
// text (a document's own) as it stands. The document keeps the entry itself.
QString shownMarkerEntry(effectprogram::MarkerKind kind, std::string_view entry);

} // namespace lum::editor

Q_DECLARE_METATYPE(lum::editor::MarkerEntries)
Q_DECLARE_METATYPE(lum::editor::PicturePtr)
