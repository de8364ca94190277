#pragma once

class FakeApiServer;

// The demo's group settings: every group's record gains its settings, the
// signed-in user's role and permissions, and members of every status (with
// repeated entries, exits with their dates and pictures); changes to the
// settings, the invite policy, roles, removals, blocks, leaving and
// invitations are kept while the server runs. "/users/check" knows the demo
// accounts' numbers and 6281234567890.
//
// The member account (Dewi) is the creator of group 104, a moderator of
// 102, a member of 101, has left 105 (archived) and group 2, and sees group
// 3 archived.
void installDemoGroupSettings(FakeApiServer& server);
