#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>

// Failing chosen calls of the file layer on purpose, so that tests can show that every failure
// of the disk is survived. Every open, read, write, sync, truncate, close and rename made
// through BinaryStream and FileSystem passes through here; a test arms a plan that fails the
// n-th of those calls with a chosen errno. Unarmed, a call costs one test of a flag.
//
// Not thread-safe: the program does all its file work on one thread.
namespace FileFaults {

enum class Call { Open, Read, Write, Sync, Truncate, Close, Rename };

struct Plan
{
    // The call to fail, counted from 1 since the plan was armed; 0 fails none (counting only).
    int64_t failAt = 0;
    // The errno the failed call reports.
    int error = EIO;
    // A failed write first puts the first half of its bytes into the file, as a disk that
    // fills up in the middle of a write does.
    bool partialWrite = false;
    // Counts only the calls of this kind (the first write, the second sync...).
    std::optional<Call> only;
};

// Starts counting calls from 0 under the plan.
void Arm(const Plan& plan);
// Stops counting and failing.
void Disarm();
// The calls counted since the plan was armed.
int64_t Calls();
// Whether the armed plan has failed its call.
bool Triggered();

// For the file layer: counts the call and answers true when it is the one to fail; errno is
// then set to the plan's error.
bool Fail(Call call);
// For the file layer: whether a failing write puts part of its bytes first.
bool PartialWrite();

// Arms a plan for the life of a scope (tests).
class Scope
{
public:
    explicit Scope(const Plan& plan) { Arm(plan); }
    ~Scope() { Disarm(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace FileFaults
