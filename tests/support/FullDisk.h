#pragma once

#include <sys/resource.h>
#include <csignal>

// While it lives, no file of the process may grow past a number of bytes: a disk that fills up
// part-way. Writing past it fails (SIGXFSZ is ignored).
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 100) {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = mBefore;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &mBefore); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit mBefore {};
};
