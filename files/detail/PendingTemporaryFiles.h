// The temporary files that a write has made and not yet renamed, removed
// when a signal ends the program (any whose default action does so that a
// handler can see): a registry of their names
// in fixed slots that a signal handler may read (no allocation, no locks),
// and a handler that unlinks them and lets the signal end the program as it
// would have without it.
#pragma once

#include <csignal>
#include <string>

namespace kelvane::detail {

// Blocks the removal signals in the calling thread for its lifetime, so that
// a temporary file is never created without being registered.
class RemovalSignalsBlocked {
public:
    RemovalSignalsBlocked();
    ~RemovalSignalsBlocked();
    RemovalSignalsBlocked(const RemovalSignalsBlocked&) = delete;
    RemovalSignalsBlocked& operator=(const RemovalSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

// A temporary file's name, registered for removal for the object's lifetime.
// The handlers are installed at the first registration, for each signal
// whose disposition is still the default one (a program that ignores or
// handles the signal itself keeps its choice). A name that finds no free
// slot, or is too long for one, is simply not removed on a signal.
class PendingTemporaryFile {
public:
    explicit PendingTemporaryFile(const std::string& name);
    ~PendingTemporaryFile();
    PendingTemporaryFile(const PendingTemporaryFile&) = delete;
    PendingTemporaryFile& operator=(const PendingTemporaryFile&) = delete;

private:
    int m_slot = -1;
};

} // namespace kelvane::detail
