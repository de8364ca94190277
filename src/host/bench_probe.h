#pragma once

class QQuickWindow;

// Start-up measurement for bench/: with TAVELIN_BENCH_FIRST_FRAME set, prints
// "first-frame-ms <n>" (since process start) at the first frame and closes
// the window. Does nothing otherwise.
namespace bench_probe {
void watchFirstFrame(QQuickWindow& window);
}
