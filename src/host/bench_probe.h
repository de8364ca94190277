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

// Soak measurement for bench/: with TAVELIN_BENCH_SOAK "<rounds>" and
// TAVELIN_BENCH_SIGN_IN set, signs in as watchIdleMemory does, then goes
// round the main road `rounds` times through the app's navigator (a group
// page, its chat, a reading and back; the reader, five chapters on, its
// archive and back; the group list, a group and back; the feedback list, a
// ticket and back), printing "soak-kb <round> <resident>" after rounds 20,
// 100 and the last (each after a second idle), then closes the window.
// TAVELIN_BENCH_SOAK_STEP_MS sets the time given to each step (150 ms).
void watchSoak(QQuickWindow& window);
}
