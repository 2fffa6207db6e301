#include "common/posix/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

namespace {

using lum::posix::FileDescriptor;

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Two ends of a pipe: descriptors of our own to hand to FileDescriptor.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0); }
    ~Pipe() {
        for (int fd : ends)
            if (IsOpen(fd))
                ::close(fd);
    }
    int ends[2] = {-1, -1};
};

TEST(FileDescriptor, ClosesWhenItGoes) {
    Pipe p;
    { const FileDescriptor owned(p.ends[0]); }
    EXPECT_FALSE(IsOpen(p.ends[0]));
    EXPECT_TRUE(IsOpen(p.ends[1]));
}

TEST(FileDescriptor, MoveHandsTheDescriptorOnAndClosesItOnce) {
    Pipe p;
    FileDescriptor first(p.ends[0]);
    {
        FileDescriptor second(std::move(first));
        EXPECT_EQ(first.get(), -1);
        EXPECT_EQ(second.get(), p.ends[0]);
    }
    EXPECT_FALSE(IsOpen(p.ends[0]));
    // The moved-from one closes nothing: a descriptor the system gives out
    // again under the same number stays open.
    const int reused = ::dup(p.ends[1]);
    ASSERT_EQ(reused, p.ends[0]);
    first = FileDescriptor();
    EXPECT_TRUE(IsOpen(reused));
    ::close(reused);
}

TEST(FileDescriptor, MoveAssignmentClosesWhatTheTargetHeld) {
    Pipe p;
    FileDescriptor reader(p.ends[0]);
    FileDescriptor writer(p.ends[1]);
    reader = std::move(writer);
    EXPECT_FALSE(IsOpen(p.ends[0]));
    EXPECT_EQ(reader.get(), p.ends[1]);
    EXPECT_TRUE(IsOpen(p.ends[1]));
}

TEST(FileDescriptor, ClosedByHandIsNotClosedAgain) {
    Pipe p;
    const int reused = [&] {
        FileDescriptor owned(p.ends[0]);
        EXPECT_EQ(owned.close(), 0);
        EXPECT_FALSE(owned.valid());
        // The number is free again, and the next descriptor takes it: the
        // destructor must leave that one alone.
        return ::dup(p.ends[1]);
    }();
    ASSERT_EQ(reused, p.ends[0]);
    EXPECT_TRUE(IsOpen(reused));
    ::close(reused);
}

TEST(FileDescriptor, ReleasedIsLeftOpen) {
    Pipe p;
    int given = -1;
    {
        FileDescriptor owned(p.ends[0]);
        given = owned.release();
    }
    EXPECT_EQ(given, p.ends[0]);
    EXPECT_TRUE(IsOpen(given));
}

TEST(FileDescriptor, CloseReportsABadDescriptor) {
    Pipe p;
    FileDescriptor owned(p.ends[0]);
    ::close(p.ends[0]);
    EXPECT_EQ(owned.close(), EBADF);
    EXPECT_EQ(owned.close(), 0);
}

} // namespace
