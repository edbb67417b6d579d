#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <optional>

// Runs an asynchronous call to its answer; tests only, where a nested loop is harmless.
template <class T>
std::optional<T> awaitAnswer(const std::function<void(std::function<void(T)>)>& start,
                             int timeoutMs = 5000)
{
    std::optional<T> answer;
    QEventLoop loop;
    start([&](T value) {
        answer.emplace(std::move(value));
        loop.quit();
    });
    if (!answer) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer;
}

inline void spinEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
