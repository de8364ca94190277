# Fuzz targets of parsers of outside input. Each is built with clang and
# libFuzzer from the parser's own sources (never the whole app) by the
# separate project in this folder, and runs as a ctest entry of about 20 s.
#
#   tavelin_fuzz_target(<name>
#       SOURCES fuzz/<name>.cpp src/app/<parser>.cpp ...   (paths from the repository root)
#       QT_COMPONENTS Core ...)                             (Qt modules the sources need)
#
# Add one line per target below.
tavelin_fuzz_target(prologue_html SOURCES fuzz/prologue_html.cpp src/app/features/menu_bacaan/presentation/widgets/prologue_html.cpp QT_COMPONENTS Core Gui)
tavelin_fuzz_target(deep_link
    SOURCES fuzz/deep_link.cpp src/app/main/deep_link_router.cpp
    QT_COMPONENTS Core)

tavelin_fuzz_target(pusher_frame SOURCES fuzz/pusher_frame.cpp src/app/core/realtime/pusher_protocol.cpp QT_COMPONENTS Core)
tavelin_fuzz_target(auth_reply SOURCES fuzz/auth_reply.cpp src/app/features/auth/data/auth_reply.cpp src/app/core/network/reply_envelope.cpp src/app/core/network/http_reply.cpp src/app/features/auth/data/auth_api_exception.cpp src/app/features/auth/data/models/verify_otp_result.cpp src/app/features/auth/data/models/wa_verify_info.cpp src/app/core/utils/app_exception.cpp QT_COMPONENTS Core)
tavelin_fuzz_target(scripture_reply SOURCES fuzz/scripture_reply.cpp src/app/features/alkitab/data/scripture_reply.cpp src/app/features/alkitab/data/alkitab_api_exception.cpp src/app/features/alkitab/data/models/scripture_models.cpp src/app/features/alkitab/data/models/archive_models.cpp src/app/core/network/reply_envelope.cpp src/app/core/network/http_reply.cpp src/app/core/utils/app_exception.cpp QT_COMPONENTS Core)
tavelin_fuzz_target(join_code SOURCES fuzz/join_code.cpp src/app/features/group/data/join_code.cpp src/app/core/utils/app_exception.cpp QT_COMPONENTS Core)
tavelin_fuzz_target(invitation_reply SOURCES fuzz/invitation_reply.cpp src/app/features/group/data/invitation_reply.cpp src/app/core/network/http_reply.cpp src/app/core/utils/app_exception.cpp QT_COMPONENTS Core)
