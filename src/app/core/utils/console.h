#pragma once

#include <QString>

#include <functional>

// The debug console. Background services report failures here with one line
// each ("[Device] heartbeat gagal: ..."). Tests swap the sink to read the lines.
namespace console {

using Sink = std::function<void(const QString& line)>;

void line(const QString& text);

// Installs a sink and returns the previous one (an empty sink means qInfo()).
Sink setSink(Sink sink);

} // namespace console
