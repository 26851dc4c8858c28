#pragma once

#include <QString>
#include <new>

// Runs a write that may ask for more memory than there is: a failure to allocate ends it with
// false and the reason in error, as any other failure does, instead of ending the program.
template <class Write>
bool failOnNoMemory(QString* error, const QString& reason, Write&& write) {
    try {
        return write();
    } catch (const std::bad_alloc&) {
        if (error) {
            *error = reason;
        }
        return false;
    }
}
