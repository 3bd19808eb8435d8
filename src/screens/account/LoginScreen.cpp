/*
 * Shows the sign-in steps as cards on one full-screen pop-up and turns taps into calls on the
 * LoginFlow. The flow owns the state: handlers here only report a choice, and Refresh, run each
 * frame, opens or closes the pop-ups and picks the card to match. A kept sign-in that fails is
 * asked about in a second pop-up. Playing offline leaves this screen for a match, and Update
 * watches for the end of that match to tell the flow to come back.
 */
#include "screens/account/LoginScreen.h"

#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/MatchStarter.h"
#include "screens/ScreenLook.h"
#include "screens/account/AccountLook.h"
#include "screens/account/SignInProblemPopup.h"
#include "services/CloudManager.h"
#include "services/LoginFlow.h"

namespace {
// Where the cards sit: in the lower half, under the thumb.
constexpr float kCardY = -360.0f;

UiButton* CardButton(Node* card, const char* name, const char* label, const char* colour,
                     float fromTop, float width = 640.0f) {
  UiButton* button = ScreenLook::Button(card, name, label, colour);
  // The button is 150 high, so rows 170 apart, such as 390 and 560, leave 20 between them.
  button->rect()->Place(UiAnchor::Top, {0, -fromTop}, {width, 150});
  return button;
}

const char* StatusOf(LoginFlow::State state) {
  switch (state) {
    case LoginFlow::State::AutomaticSignIn:
    case LoginFlow::State::SigningIn:
      return "Signing in..";
    case LoginFlow::State::LoadingData:
      return "Loading your progress..";
    case LoginFlow::State::LoadingSettings:
      return "Getting the tables ready..";
    // The other states ask the player something or show nothing, so they need no progress text.
    default:
      return "";
  }
}
}  // namespace

LoginScreen* LoginScreen::Build(UiCanvas& canvas, LoginFlow& flow, const Inputs& inputs) {
  UiPopup* popup = UiFactory::Popup(canvas, "Login", {1080, 1920}, "");
  // The flow alone decides when this closes; if the back key closed it, Refresh would open it
  // again on the next frame.
  popup->closeOnBack = false;
  popup->dimAlpha = 1.0f;
  popup->dim->color = UiStyle::kNavyDark.WithAlpha(0.0f);
  // The component sits on the canvas's node, not the pop-up's, so its Update does not depend on
  // the pop-up's node being active. Refresh needs that to open the pop-up again.
  auto* self = canvas.node()->AddComponent<LoginScreen>();
  self->popup = popup;
  self->flow_ = &flow;
  self->inputs_ = inputs;
  if (CloudManager* cloud = CloudManager::instance) cloud->askForName = inputs.askForName;
  Node* panel = popup->panel;
  // The ordinary pop-up look is taken off here: the panel fills the screen, loses its picture, and
  // its own title gives way to the label made below.
  RectOf(panel)->Fill();
  panel->GetComponent<Sprite>()->picture.clear();
  if (Node* old = panel->Find("Title")) old->SetActive(false);
  Node* body = panel->Find("Body");
  RectOf(body)->Fill();

  RectOf(ScreenLook::Icon(body, "Logo", "logoTabletide", 1000.0f / 560.0f)->node())
      ->Place(UiAnchor::Center, {0, 560}, {720, 404});
  self->title = ScreenLook::Label(body, "Title", "", UiStyle::kTitle);
  RectOf(self->title->node())->Place(UiAnchor::Center, {0, 250}, {980, 130});
  self->title->wrap = false;
  self->status = ScreenLook::Label(body, "Status", "", UiStyle::kHeading);
  RectOf(self->status->node())->Place(UiAnchor::Center, {0, 80}, {980, 100});

  // The ways to sign in.
  self->methods = AccountLook::Card(body, "Methods", kCardY, 800, "How do you want to play?");
  AccountLook::Text(self->methods, "Text", 170, 200,
                    "Start at once as a guest, or keep your progress with your platform account "
                    "on every device.");
  self->guestButton = CardButton(self->methods, "Guest", "Play as guest", "Green", 390);
  self->platformButton = CardButton(self->methods, "Platform", "Platform account", "Blue", 560);
  self->methodsProblem = AccountLook::Problem(self->methods, "Problem", 700);

  // The platform's own sign-in.
  self->platformPanel = AccountLook::Card(body, "PlatformLogin", kCardY, 1000, "Platform account");
  self->platformName = AccountLook::Field(self->platformPanel, "Name", 180, "Account name");
  self->platformName->maxLength = 32;
  self->platformPassword = AccountLook::Field(self->platformPanel, "Password", 340, "Password");
  self->platformPassword->maxLength = 64;
  // The characters typed here are not to be readable on the screen.
  self->platformPassword->masked = true;
  self->platformSignIn = CardButton(self->platformPanel, "SignIn", "Sign in", "Green", 520);
  self->platformCreate = CardButton(self->platformPanel, "Create", "New account", "Blue", 690);
  self->platformCancel = CardButton(self->platformPanel, "Cancel", "Back", "Red", 860, 360);

  // A new player's nickname.
  self->naming = AccountLook::Card(body, "Naming", kCardY, 760, "Your nickname");
  AccountLook::Text(self->naming, "Text", 160, 120, "Your opponents will see it.");
  self->nicknameField = AccountLook::Field(self->naming, "Nickname", 300, "Your nickname");
  self->nicknameField->maxLength = 16;
  self->nicknameProblem = AccountLook::Problem(self->naming, "Problem", 430);
  self->nicknameConfirm = CardButton(self->naming, "Confirm", "Confirm", "Green", 560);

  // The server does not answer.
  self->unreachable = AccountLook::Card(body, "Unreachable", kCardY, 640, "No connection");
  AccountLook::Text(self->unreachable, "Text", 160, 230,
                    "The game's server can't be reached. The game keeps trying in the "
                    "background.");
  self->offlineButton =
      CardButton(self->unreachable, "Offline", "Play the bot offline", "Blue", 440, 700);

  self->problemPopup = SignInProblemPopup::Build(canvas);
  // The handlers capture this plain pointer, so the flow must live at least as long as the buttons
  // that call it.
  LoginFlow* f = &flow;
  self->problemPopup->onTryAgain = [f] { f->TryKeptSignInAgain(); };
  self->problemPopup->onNewGuest = [f] { f->ChooseNewGuest(); };
  self->problemPopup->onOffline = [self] { self->PlayOffline(); };

  self->guest_ = self->guestButton->clicked.Connect([f] { f->LoginWithMethod(LoginFlow::kGuest); });
  self->platform_ =
      self->platformButton->clicked.Connect([f] { f->LoginWithMethod(LoginFlow::kPlatform); });
  self->signIn_ = self->platformSignIn->clicked.Connect([self] { self->SubmitPlatform(false); });
  self->create_ = self->platformCreate->clicked.Connect([self] { self->SubmitPlatform(true); });
  // An empty answer tells the flow that the player backed out of the platform's sign-in.
  self->cancel_ =
      self->platformCancel->clicked.Connect([f] { f->AnswerPlatformLogin(std::nullopt); });
  self->confirm_ = self->nicknameConfirm->clicked.Connect([self] { self->ConfirmName(); });
  // Enter takes the same path as the Confirm button but does not pass its interactable check, so
  // the flow's own check in ConfirmName has the last word.
  self->submitted_ =
      self->nicknameField->submitted.Connect([self](const std::string&) { self->ConfirmName(); });
  self->changed_ = self->nicknameField->changed.Connect([self](const std::string& text) {
    // A new try clears the old refusal; Confirm wakes once there is something to confirm.
    self->nicknameProblem->SetText("");
    self->nicknameConfirm->interactable = !text.empty();
  });
  // The changed handler runs only on an edit, so the button's state for the empty field is set by
  // hand.
  self->nicknameConfirm->interactable = false;
  self->offline_ = self->offlineButton->clicked.Connect([self] { self->PlayOffline(); });
  // Signed out: the game leaves the multiplayer service.
  self->loggedOut_ = flow.loggedOut.Connect([self] {
    if (self->inputs_.game) self->inputs_.game->OnLoggedOut();
  });
  // Brings the pop-ups and cards in line with the flow's present state without waiting for the
  // first Update.
  self->Refresh();
  return self;
}

// Serves both buttons, with create telling a new account from an existing one. If either entry is
// empty, the flow gets the same answer as from the Back button.
void LoginScreen::SubmitPlatform(bool create) {
  if (platformName->text().empty() || platformPassword->text().empty()) {
    flow_->AnswerPlatformLogin(std::nullopt);
    return;
  }
  // The answer copies the password out of the field, so it has to be made before the field is
  // cleared.
  LoginFlow::PlatformAnswer answer{platformName->text(), platformPassword->text(), create};
  // The password is handed on once and not kept on the screen.
  platformPassword->SetText("");
  flow_->AnswerPlatformLogin(answer);
}

void LoginScreen::ConfirmName() {
  if (!flow_->ConfirmPlayerName(nicknameField->text())) {
    nicknameProblem->SetText(flow_->problem());
    // The focus waits for the next Update, because the field may still be letting go of it while
    // this handler runs.
    refocus_ = true;  // the player types the next try at once (after Enter let the field go)
  } else {
    nicknameField->Blur();
  }
}

void LoginScreen::PlayOffline() {
  flow_->PlayOffline();
  // Forgets an earlier offline match before the new one starts; otherwise Update could take the
  // menu, still showing, for the end of this one.
  sawMatch_ = false;
  if (inputs_.starter) inputs_.starter->PlayMatch(0);
}

void LoginScreen::Update() {
  if (refocus_) {
    refocus_ = false;
    // The flow may have moved on since the refusal, so a hidden field is not given the focus.
    if (naming->ActiveInHierarchy()) nicknameField->Focus();
  }
  if (flow_->playingOffline()) {
    // Back to the login screen once the offline match is over and the menu shows again.
    ScoreHandler* score = ScoreHandler::instance;
    // Remembers that the match really began. Right after PlayOffline the menu can still be up with
    // no game on, which looks just like a finished match.
    if (score && score->IsGameOn()) sawMatch_ = true;
    Node* menu = inputs_.game ? inputs_.game->screens().menuUi : nullptr;
    // With no menu node to look at, this condition counts as met and the others decide.
    const bool atMenu = !menu || menu->ActiveInHierarchy();
    // Three things must hold: a match was seen, the menu shows, and no game is on. Without a
    // starter no match was begun from here, so the first is not waited for.
    if ((sawMatch_ || !inputs_.starter) && atMenu && !(score && score->IsGameOn()))
      flow_->BackFromOffline();
  }
  Refresh();
}

void LoginScreen::Refresh() {
  using State = LoginFlow::State;
  const State state = flow_->state();
  // Whether the flow wants this screen at all; offline play and the NewVersion state both keep it
  // away.
  const bool wanted =
      flow_->screenShown() && !flow_->playingOffline() && state != State::NewVersion;
  const bool shown = wanted && inputs_.cover;
  // Open and Close are called only when the pop-up's state differs, since this runs on each frame.
  if (shown && !popup->isOpen()) popup->Open();
  if (!shown && popup->isOpen()) popup->Close();
  // Built on wanted and not on shown, so this question can appear even when inputs_.cover keeps
  // the login screen itself closed.
  const bool asking = wanted && state == State::KeptSignInProblem;
  if (asking) {
    problemPopup->text->SetText(flow_->keptSignInProblem());
    problemPopup->problem->SetText(flow_->problem());
  }
  if (asking && !problemPopup->popup->isOpen()) problemPopup->popup->Open();
  if (!asking && problemPopup->popup->isOpen()) problemPopup->popup->Close();
  // The cards are left as they were while hidden; they are set again in the same call that opens
  // the pop-up.
  if (!shown) return;

  title->SetText(flow_->title());
  const bool unreachableShown = flow_->serverUnreachable();
  // The unreachable card explains the wait by itself, so the progress line is blanked beside it.
  status->SetText(unreachableShown ? "" : StatusOf(state));
  methods->SetActive(state == State::ChoosingMethod);
  methodsProblem->SetText(flow_->problem());
  platformPanel->SetActive(state == State::PlatformPrompt);
  naming->SetActive(state == State::Naming);
  // This card follows its own flag and not the state, unlike the three above, of which at most one
  // is active.
  unreachable->SetActive(unreachableShown);
}
