#pragma once

#include <QString>

#include <functional>
#include <optional>

// Turns a typed code, a scanned value or a link into the canonical join code,
// or none when it holds no valid code.
using JoinCodeParser = std::function<std::optional<QString>(const QString& text)>;

// What one link of the app's scheme asks for. Only the strict checks here
// decide; everything else is ignored.
namespace deep_links {

struct Action
{
    enum class Kind { None, Join, Register };
    Kind kind = Kind::None;
    QString value;  // the canonical join code, or the phone number

    bool operator==(const Action&) const = default;
};

// "tvl://join..." with a code the parser accepts (the whole link is parsed)
// -> Join(code); "tvl://register?phone=..." with a non-empty phone ->
// Register(phone); anything else -> None.
Action classify(const QString& link, const JoinCodeParser& parseJoinCode);

} // namespace deep_links
