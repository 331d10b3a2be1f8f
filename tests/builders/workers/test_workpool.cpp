// The application pool is not Qt's: with every one of its threads held by long work, large painting and
// image conversions, which Qt's raster engine splits over its own pool and waits for, still finish.
#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "builders/workers/workpool.h"

namespace {

// Occupies every thread of the application pool until it goes, or until the guard runs out: painting
// that queued behind the held threads then finishes late instead of never, and ranOut() tells.
class HeldWorkPool {
public:
    HeldWorkPool() {
        const int n = workPool()->maxThreadCount();
        for (int i = 0; i < n; ++i)
            tasks.append(QtConcurrent::run(workPool(), [this] {
                std::unique_lock<std::mutex> lock(mutex);
                ++waiting;
                changed.notify_all();
                if (!changed.wait_for(lock, kGuard, [this] { return released; })) ranOutOnce = true;
            }));
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this, n] { return waiting == n; });
    }
    ~HeldWorkPool() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
        for (QFuture<void>& task : tasks)
            task.waitForFinished();
    }
    bool ranOut() {
        std::lock_guard<std::mutex> lock(mutex);
        return ranOutOnce;
    }

private:
    // Far beyond what the painting below takes on any machine: running out means it waited on the pool.
    static constexpr std::chrono::seconds kGuard{10};
    QList<QFuture<void>> tasks;
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
    bool ranOutOnce = false;
};

QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x & 255, y & 255, (x + y) & 255, 128 + (x & 127)));
    return image;
}

TEST(WorkPool, LargePaintingFinishesWhileEveryApplicationPoolThreadIsHeld) {
    ASSERT_NE(workPool(), QThreadPool::globalInstance());
    EXPECT_EQ(workPool()->maxThreadCount(), QThreadPool::globalInstance()->maxThreadCount());
    const QImage source = pattern(1600, 1000);
    const struct {
        const char* what;
        std::function<QImage()> paint;
    } cases[] = {
        {"converting an image", [&] { return source.convertToFormat(QImage::Format_RGB888); }},
        {"drawing an image translucently",
         [&] {
             QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
             target.fill(Qt::white);
             QPainter painter(&target);
             painter.setOpacity(0.5);
             painter.drawImage(0, 0, source);
             return target;
         }},
        {"filling with a gradient",
         [&] {
             QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
             QPainter painter(&target);
             QLinearGradient gradient(0, 0, target.width(), target.height());
             gradient.setColorAt(0, Qt::red);
             gradient.setColorAt(1, Qt::blue);
             painter.fillRect(target.rect(), gradient);
             return target;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldWorkPool held;
        const QImage painted = c.paint();
        EXPECT_FALSE(held.ranOut()) << "the painting waited for the application pool";
        EXPECT_EQ(painted.size(), source.size());
        EXPECT_NE(painted.pixel(800, 500), 0u);
    }
}

}  // namespace
