// What some kernel code prints on standard error with the kernel's messages switched on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "messages.h"

template <class Body>
std::string kernelMessages(Body body) {
    const bool saved = meshkernel::messages_enabled();
    meshkernel::enable_messages(true);
    testing::internal::CaptureStderr();
    body();
    std::string out = testing::internal::GetCapturedStderr();
    meshkernel::enable_messages(saved);
    return out;
}
