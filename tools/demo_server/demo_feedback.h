#pragma once

class FakeApiServer;

// The demo's feedback desk, in memory: GET "/api/v1/feedbacks" (scope
// "mine", or "all" for the admin and developer accounts), a ticket's detail,
// new tickets with their screenshots, chat messages with an optional
// picture, closing and reopening (administrators), and the pictures
// themselves under "/demo-files/feedback/". A dozen tickets cover each
// status, reply state and chat case.
void installDemoFeedback(FakeApiServer& server);
