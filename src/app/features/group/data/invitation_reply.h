#pragma once

// How the invitation page reads the reply of an accept or a reject. Qt Core
// only, so it builds and is tested without the network.

#include <QString>

struct HttpReply;

namespace invitation_reply {

inline const QString unreadableReply = QStringLiteral("format balasan server tidak dikenali");

// One reply, judged: exactly 200 succeeds; another status is a refusal with
// `meta.message`, or the caller's fixed text when the body, its `meta` or
// that message is missing or null; a body of another shape (a text or a list,
// or no JSON at all, a `meta` that is no object, a message that is no text)
// is unreadable, like a transport failure.
struct Outcome
{
    enum class Kind { Success, Refused, Unreadable };
    Kind kind = Kind::Success;
    QString message;  // the refusal's text, or the unreadable reply's description

    bool operator==(const Outcome&) const = default;
};

Outcome judge(const HttpReply& reply, const QString& refusalText);

} // namespace invitation_reply
