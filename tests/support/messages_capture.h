// What some kernel code prints on standard error with the kernel's messages switched on (or off).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "MeshKernel/base/messages.h"

template <class Body>
std::string kernelMessages(Body body, bool on = true) {
    const bool saved = meshkernel::messages_enabled();
    meshkernel::enable_messages(on);
    testing::internal::CaptureStderr();
    body();
    std::string out = testing::internal::GetCapturedStderr();
    meshkernel::enable_messages(saved);
    return out;
}

// How often `what` occurs in `text`, overlapping occurrences included.
inline int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
