/*
 * Swaps the console sink for one that appends to a list and puts the earlier sink back on
 * destruction, so nested captures must end in reverse order.
 */
#pragma once

#include "core/utils/console.h"

#include <QStringList>

// Collects console lines while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        previous_ = console::setSink([this](const QString& line) { lines << line; });
    }
    ~ConsoleCapture() { console::setSink(std::move(previous_)); }
    // The sink holds this object's address, which a copy would not share.
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    bool contains(const QString& fragment) const
    {
        for (const auto& line : lines) {
            if (line.contains(fragment))
                return true;
        }
        return false;
    }

    QStringList lines;

private:
    console::Sink previous_;
};
