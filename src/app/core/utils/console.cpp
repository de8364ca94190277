/*
 * Sends each text to the installed sink, or to qInfo() while that sink is empty.
 */
#include "console.h"

#include <QDebug>

namespace console {
namespace {
Sink& currentSink()
{
    // Created on first use, so lines written during static initialisation work too.
    static Sink sink;
    return sink;
}
} // namespace

void line(const QString& text)
{
    if (const auto& sink = currentSink())
        sink(text);
    else
        qInfo().noquote() << text;
}

Sink setSink(Sink sink)
{
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace console
