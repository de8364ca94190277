#pragma once

class FakeApiServer;

// The demo's join codes and new groups, for the signed-in accounts of
// demo_accounts.h:
// - GET "/join-codes/<code>": ABCD1234 valid (group 103; "already_member"
//   once the account is in the group), TUTUP123 closed, ANGGOTA1 already a
//   member, INVALID1 invalid without a text, KOSONG00 without a status; any
//   other code is refused (404). POST ".../accept" with a valid code makes
//   the account a member of the group (demo_groups.h) and refuses the others.
// - GET "/groups/<id>/join-code" and POST ".../join-code/regenerate": group
//   101 is used by 3 people, 102 by none, 103 single-use and unused, 104
//   single-use and used by a named member, 105 single-use and used without a
//   name; a new code is unused and keeps its kind.
// - POST "/groups": a new group for the signed-in demo account (a blank name,
//   or the name "gagal", is refused with a message).
void installDemoJoinCodes(FakeApiServer& server);
