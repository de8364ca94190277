#pragma once

#include "core/di/provider_container.h"
#include "core/navigation/waiting_join_code.h"

#include <QString>

#include <optional>

class Navigator;

// A join code that arrived by deep link while nobody was signed in. At most
// one waits (a later one replaces it); it lives in memory only, until the
// home page opens it.
class PendingJoinCode final : public WaitingJoinCode
{
public:
    const std::optional<QString>& code() const { return code_; }
    void setCode(QString code) { code_ = std::move(code); }

    // When a code waits: clears it, then opens its join-code page on
    // `navigator` with the standard transition. Otherwise nothing.
    void openIfAny(Navigator& navigator) override;

private:
    std::optional<QString> code_;
};

namespace pending_join_code {
extern const Provider<PendingJoinCode> pendingJoinCodeProvider;
} // namespace pending_join_code
