/*
 * Offers JoinCodeApi::parse through the container as the shared JoinCodeParser, with no state of
 * its own.
 */
#include "join_code_parser.h"

#include "features/group/data/join_code_api.h"

namespace join_code_parser {
const Provider<JoinCodeParser> joinCodeParserProvider{"joinCodeParserProvider", [](ProviderContainer&) {
    return std::make_shared<JoinCodeParser>(&JoinCodeApi::parse);
}};
} // namespace join_code_parser
