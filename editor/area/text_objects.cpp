#include "editor/area/text_objects.h"

#include "common/qtui/qstring.h"
#include "editor/bmp/qt/bitmap_qt.h"

#include <QByteArrayView>
#include <QImage>
#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace lum::editor {

namespace {

using effectprogram::MarkerKind;

QImage imageOf(const document::PictureItem& picture) {
    if (picture.bitmap)
        return image::toQImage(*picture.bitmap);
    // Not a bitmap: shown when Qt can read it; the check refuses it anyway.
    return QImage::fromData(picture.data.data(), static_cast<int>(picture.data.size()));
}

// A picture as the formats that show it hold it: the item without its
// display size, and the image drawn.
struct ShownPicture {
    document::PictureItem item;
    QImage image;
};

struct PictureShare {
    std::size_t key = 0; // a hash of the file
    PicturePtr item;     // owned by the whole ShownPicture
    QImage image;
};

// Pictures of the same file share one item and one image, so that their
// formats are equal and the document keeps one format for all of them. Two
// formats of one hash that differ make every insertion of that hash compare
// against each of them: a paragraph of the same picture a thousand times
// would open in time growing with the square of their number. The list
// keeps a picture only while some format holds it.
PictureShare sharePicture(const document::PictureItem& picture) {
    static std::unordered_multimap<std::size_t, std::weak_ptr<const ShownPicture>> known;
    static std::size_t sweepAt = 64;
    const std::size_t key =
        qHash(QByteArrayView(picture.data.data(), static_cast<qsizetype>(picture.data.size()))) ^
        std::hash<std::string>{}(picture.format);
    const auto [first, last] = known.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const auto held = it->second.lock();
        if (held && held->item.format == picture.format && held->item.data == picture.data)
            return {key, PicturePtr(held, &held->item), held->image};
    }
    auto made = std::make_shared<ShownPicture>();
    made->item = picture;
    made->item.displayWidth.reset();
    made->item.displayHeight.reset();
    made->image = imageOf(made->item);
    if (known.size() >= sweepAt) {
        std::erase_if(known, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<std::size_t>(64, 2 * known.size());
    }
    known.emplace(key, made);
    return {key, PicturePtr(made, &made->item), made->image};
}

} // namespace

MarkerEntries sharedEntries(MarkerKind kind, std::vector<std::string> entries) {
    // Every standard marker shares one list, so that thousands of markers of
    // one kind and selection share one character format.
    static const std::array<MarkerEntries, 6> standard = [] {
        std::array<MarkerEntries, 6> lists;
        for (MarkerKind k : effectprogram::kAllMarkerKinds)
            lists[static_cast<std::size_t>(k)] =
                std::make_shared<const std::vector<std::string>>(effectprogram::prefixedEntries(k));
        return lists;
    }();
    const MarkerEntries& known = standard[static_cast<std::size_t>(kind)];
    if (*known == entries)
        return known;
    // Lists of older documents are shared too: markers holding equal lists
    // but different copies would never share a format, and a document of
    // thousands would make every insertion compare against all of them.
    static std::map<std::vector<std::string>, MarkerEntries> others;
    auto [it, added] = others.try_emplace(entries);
    if (added)
        it->second = std::make_shared<const std::vector<std::string>>(std::move(entries));
    return it->second;
}

QTextCharFormat markerFormat(const document::MarkerItem& marker) {
    QTextCharFormat f;
    f.setObjectType(kMarkerObject);
    f.setProperty(kMarkerKindProperty, static_cast<int>(marker.kind));
    f.setProperty(kMarkerSelectedProperty, marker.selected);
    f.setProperty(kMarkerEntriesProperty,
                  QVariant::fromValue(sharedEntries(marker.kind, marker.entries)));
    f.setProperty(kMarkerWidthProperty, marker.width);
    return f;
}

QTextCharFormat pictureFormat(const document::PictureItem& picture) {
    QTextCharFormat f;
    f.setObjectType(kPictureObject);
    const PictureShare shared = sharePicture(picture);
    f.setProperty(kPictureKeyProperty, static_cast<int>(shared.key));
    f.setProperty(kPictureImageProperty, shared.image);
    f.setProperty(kPictureProperty, QVariant::fromValue(PicturePtr(shared.item)));
    f.setProperty(kPictureDisplayWidthProperty, picture.displayWidth.value_or(-1));
    f.setProperty(kPictureDisplayHeightProperty, picture.displayHeight.value_or(-1));
    return f;
}

QTextCharFormat controlFormat(const document::ControlItem& control) {
    QTextCharFormat f;
    f.setObjectType(kControlObject);
    f.setProperty(kControlClassProperty, QString::fromStdString(control.className));
    return f;
}

QTextCharFormat fieldFormat(const document::FieldItem& field, QTextCharFormat textFormat) {
    textFormat.setObjectType(kFieldObject);
    textFormat.setProperty(kFieldNameProperty, QString::fromStdString(field.name));
    textFormat.clearProperty(kTextItemProperty);
    return textFormat;
}

std::optional<document::MarkerItem> markerOf(const QTextFormat& format) {
    if (format.objectType() != kMarkerObject)
        return std::nullopt;
    document::MarkerItem m;
    m.kind = static_cast<MarkerKind>(format.intProperty(kMarkerKindProperty));
    m.selected = format.intProperty(kMarkerSelectedProperty);
    if (auto entries = format.property(kMarkerEntriesProperty).value<MarkerEntries>())
        m.entries = *entries;
    m.width = format.intProperty(kMarkerWidthProperty);
    return m;
}

std::optional<document::PictureItem> pictureOf(const QTextFormat& format) {
    if (format.objectType() != kPictureObject)
        return std::nullopt;
    const auto shared = format.property(kPictureProperty).value<PicturePtr>();
    if (!shared)
        return std::nullopt;
    document::PictureItem p = *shared;
    const int w = format.intProperty(kPictureDisplayWidthProperty);
    const int h = format.intProperty(kPictureDisplayHeightProperty);
    if (w > 0)
        p.displayWidth = w;
    if (h > 0)
        p.displayHeight = h;
    return p;
}

std::optional<document::ControlItem> controlOf(const QTextFormat& format) {
    if (format.objectType() != kControlObject)
        return std::nullopt;
    return document::ControlItem{format.stringProperty(kControlClassProperty).toStdString()};
}

std::optional<document::FieldItem> fieldOf(const QTextFormat& format) {
    if (format.objectType() != kFieldObject)
        return std::nullopt;
    return document::FieldItem{format.stringProperty(kFieldNameProperty).toStdString(),
                               format.intProperty(kTextStyleProperty)};
}

QSize pictureDisplaySize(const QTextFormat& format) {
    const QImage img = format.property(kPictureImageProperty).value<QImage>();
    const int w = format.intProperty(kPictureDisplayWidthProperty);
    const int h = format.intProperty(kPictureDisplayHeightProperty);
    // A picture nothing can show still takes a small box, so it can be
    // selected and deleted.
    const QSize own = img.isNull() ? QSize(16, 16) : img.size();
    return {w > 0 ? w : own.width(), h > 0 ? h : own.height()};
}

QString markerHint(MarkerKind kind) {
    const std::string_view hint = effectprogram::markerKindInfo(kind).hint;
    return qtui::translated("MarkerKinds", hint);
}

QString shownMarkerEntry(MarkerKind kind, std::string_view entry) {
    const auto& info = effectprogram::markerKindInfo(kind);
    if (entry.starts_with(info.prefix)) {
        const std::string_view own = entry.substr(info.prefix.size());
        for (std::size_t i = 0; i < info.entryCount; ++i) {
            if (info.entry(i) == own)
                return qtui::translated("MarkerKinds", info.prefix) +
                       qtui::translated("MarkerKinds", info.entry(i));
        }
    }
    return qtui::toQString(entry);
}

QString shownEntry(const QTextFormat& format) {
    const auto entries = format.property(kMarkerEntriesProperty).value<MarkerEntries>();
    const int selected = format.intProperty(kMarkerSelectedProperty);
    if (!entries || selected < 0 || static_cast<std::size_t>(selected) >= entries->size())
        return {};
    return shownMarkerEntry(static_cast<MarkerKind>(format.intProperty(kMarkerKindProperty)),
                            (*entries)[static_cast<std::size_t>(selected)]);
}

} // namespace lum::editor
