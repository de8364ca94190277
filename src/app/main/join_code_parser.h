#pragma once

#include "deep_link_router.h"
#include "core/di/provider_container.h"

namespace join_code_parser {
// The join-code parser deep links use. Until the join-code client installs
// its own (an override of this provider), no text holds a valid code.
extern const Provider<JoinCodeParser> joinCodeParserProvider;
} // namespace join_code_parser
