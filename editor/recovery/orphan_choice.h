#pragma once

#include "editor/recovery/orphan_copies.h"

#include <cstddef>
#include <string>
#include <vector>

// The start-up question about the copies left behind, asked once for all of
// them: a list with a mark at each, and three answers. "Удалить отмеченные"
// takes the marked copies off the list (they are deleted once the question
// ends) and the question goes on; "Восстановить отмеченные" ends it with
// those copies restored; "Оставить на потом" (or closing the question) ends
// it keeping the rest for the next start. The window's list only shows this.
namespace lum::recovery {

// The copies to restore, newest first, and those to delete, by id; the
// others stay for the next start.
struct OrphanDecision {
    std::vector<std::string> restore;
    std::vector<std::string> remove;

    bool operator==(const OrphanDecision&) const = default;
};

class OrphanChoice {
public:
    // `copies` newest first. The newest is marked: one copy, the usual case,
    // is restored by one answer, and many are never restored by accident
    // (each after the first takes an editor of its own).
    explicit OrphanChoice(std::vector<OrphanCopy> copies);

    // The copies still listed.
    std::size_t size() const { return listed_.size(); }
    const OrphanCopy& copy(std::size_t row) const { return listed_[row].copy; }
    // The row as the list shows it (orphanText).
    std::string text(std::size_t row) const;
    bool marked(std::size_t row) const { return listed_[row].marked; }
    void setMarked(std::size_t row, bool marked) { listed_[row].marked = marked; }
    bool anyMarked() const;

    // "Удалить отмеченные": the marked copies leave the list, to be deleted.
    void deleteMarked();
    // "Восстановить отмеченные".
    OrphanDecision restoreMarked() const;
    // "Оставить на потом", or the question closed.
    OrphanDecision keepForLater() const;

private:
    struct Row {
        OrphanCopy copy;
        bool marked = false;
    };
    std::vector<Row> listed_;
    std::vector<std::string> deleted_;
};

} // namespace lum::recovery
