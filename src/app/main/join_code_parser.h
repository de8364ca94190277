#pragma once

#include "deep_link_router.h"
#include "core/di/provider_container.h"

namespace join_code_parser {
// The join-code parser deep links use: JoinCodeApi::parse. Tests may
// override it with a parser of their own.
extern const Provider<JoinCodeParser> joinCodeParserProvider;
} // namespace join_code_parser
