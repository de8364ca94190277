#pragma once

class QQuickWindow;

// Start-up measurement for bench/: with TAVELIN_BENCH_FIRST_FRAME set, prints
// "first-frame-ms <n>" (since process start) at the first frame and closes
// the window. Does nothing otherwise.
namespace bench_probe {
void watchFirstFrame(QQuickWindow& window);

// Memory measurement for bench/: with TAVELIN_BENCH_IDLE_MEMORY set, waits
// until the window is ready (its first frame; with TAVELIN_BENCH_SIGN_IN
// "phone:password" also signed in, through the login page when it shows),
// stays idle for
// TAVELIN_BENCH_IDLE_MEMORY milliseconds, prints "memory-kb <resident>
// <peak>" and closes the window. Does nothing otherwise.
void watchIdleMemory(QQuickWindow& window);
}
