// Every emission of one signal with its arguments, in order (the tests link no Qt Test module).
#pragma once

#include <QObject>
#include <tuple>
#include <vector>

template <class... Args>
struct SignalRecord {
    template <class Sender, class Signal>
    SignalRecord(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &context, [this](Args... args) { calls.emplace_back(args...); });
    }
    int count() const { return int(calls.size()); }
    std::vector<std::tuple<Args...>> calls;
    QObject context;
};
