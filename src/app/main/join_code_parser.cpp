#include "join_code_parser.h"

namespace join_code_parser {
const Provider<JoinCodeParser> joinCodeParserProvider{"joinCodeParserProvider", [](ProviderContainer&) {
    return std::make_shared<JoinCodeParser>([](const QString&) -> std::optional<QString> { return std::nullopt; });
}};
} // namespace join_code_parser
