#include "common/qtui/russian_file_dialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <utility>

namespace lum::qtui {

namespace {

// The file list's columns: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class RussianDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // The windows' locale (`installLanguage`), not the system's.
        const QLocale windows;
        if (index.column() == kDateColumn)
            return windows.toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return windows.formattedDataSize(files->size(source), 1,
                                             QLocale::DataSizeTraditionalFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Calls `shown` each time the watched widget is shown.
class OnShow : public QObject {
public:
    OnShow(std::function<void()> shown, QObject* parent)
        : QObject(parent), shown_(std::move(shown)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown_();
        return false;
    }

private:
    std::function<void()> shown_;
};

} // namespace

void showRussianDates(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new RussianDates(&dialog));
    // Qt sizes the size, type and date columns for short English samples
    // ("mp3Folder", "10/29/81 02:02PM"), and the places for short names;
    // Russian types, dates and places ("Компьютер") are longer. Each folder
    // shown sizes the columns to its own texts (the user may still drag
    // them), and the dialog grows to show them and the places whole.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !places || !splitter || !files)
        return;
    auto fit = [&dialog, view, places, splitter] {
        for (int column : {kSizeColumn, kTypeColumn, kDateColumn})
            view->resizeColumnToContents(column);
        // Widths are known once the dialog is laid out for showing.
        const QList<int> before = splitter->sizes();
        if (!dialog.isVisible() || before.size() != 2)
            return;
        const int placesWant =
            std::max(before[0], places->sizeHintForColumn(0) + 2 * places->frameWidth() + 4);
        const int listWant = std::max(before[1], view->header()->length() + 2 * view->frameWidth() +
                                                     view->verticalScrollBar()->sizeHint().width());
        const int wider = placesWant - before[0] + listWant - before[1];
        if (wider == 0)
            return;
        int width = dialog.width() + wider;
        if (const QScreen* screen = dialog.screen())
            width = std::max(dialog.width(), std::min(width, screen->availableGeometry().width()));
        dialog.resize(width, dialog.height());
        // The splitter takes its new width now; the list gets what it lacks
        // first, the places the rest, and neither less than it had.
        if (QLayout* layout = dialog.layout())
            layout->activate();
        const QList<int> now = splitter->sizes();
        const int total = now.value(0) + now.value(1);
        int list = std::min(listWant, total - before[0]);
        int placesWidth = total - list;
        if (placesWidth > placesWant) {
            list += placesWidth - placesWant;
            placesWidth = placesWant;
        }
        splitter->setSizes({placesWidth, list});
    };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, fit);
    dialog.installEventFilter(new OnShow(fit, &dialog));
    fit();
}

} // namespace lum::qtui
