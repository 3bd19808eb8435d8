#include "app/SignInStarter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "common/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"

namespace {

// Above the game's screens, below the intro.
constexpr int kCardOrder = 300;

Node* AddButton(World& w, Node* parent, const char* name, const char* label, Vec2 at, Color color) {
  Node* button = w.CreateNode(name, parent);
  button->localPosition = at;
  button->AddComponent<Sprite>("panel", SignInStarter::kButtonSize, kCardOrder + 1)->color = color;
  Node* text = w.CreateNode("Label", button);
  Text* t = text->AddComponent<Text>(label, 64.0f);
  t->order = kCardOrder + 2;
  return button;
}

}  // namespace

void SignInStarter::Start() {
  StartSequence("SignIn", SignIn());
}

bool SignInStarter::asking() const {
  return card_ && card_->activeSelf();
}

std::string SignInStarter::cardText() const {
  return cardText_ ? cardText_->text : std::string();
}

void SignInStarter::ShowCard(const std::string& problem) {
  World& w = *world();
  if (!card_) {
    card_ = w.CreateNode("SignInProblem", &w.uiRoot());
    card_->AddComponent<Sprite>("panel", Vec2{1000.0f, 900.0f}, kCardOrder)->color =
        Color::FromBytes(24, 30, 64);
    Node* message = w.CreateNode("Message", card_);
    message->localPosition = {0.0f, 120.0f};
    cardText_ = message->AddComponent<Text>("", 52.0f);
    cardText_->order = kCardOrder + 1;
    AddButton(w, card_, "NewGuest", "New guest", kNewGuestAt, Color::FromBytes(230, 120, 80));
    AddButton(w, card_, "Later", "Later", kLaterAt, Color::FromBytes(90, 200, 120));
  }
  cardText_->text = problem;
  card_->SetActive(true);
}

bool SignInStarter::Touched(Vec2 at) const {
  const Screen& screen = world()->screen();
  for (const Touch& t : world()->input().touches()) {
    if (t.phase != TouchPhase::Began) continue;
    Vec2 offset = screen.PixelToLayout(t.position) - at;
    if (std::fabs(offset.x) <= kButtonSize.x * 0.5f && std::fabs(offset.y) <= kButtonSize.y * 0.5f)
      return true;
  }
  return false;
}

void SignInStarter::Update() {
  if (!asking()) return;
  if (Touched(kNewGuestAt)) Choose(Choice::NewGuest);
  if (Touched(kLaterAt)) Choose(Choice::Later);
}

Sequence SignInStarter::SignIn() {
  // Let the kept sign-in announce itself first.
  co_await NextFrame();
  bool told = false;
  while (true) {
    if (auth_.currentUser()) {
      if (card_) card_->SetActive(false);
      if (CloudManager::instance) CloudManager::instance->LoadYourUser();
      // The server may still refuse the kept sign-in it was started with: then the player is
      // asked as at the start. Signing out on purpose leaves no problem and asks nothing.
      std::function<bool()> lost = [this] {
        return !auth_.currentUser() && !auth_.keptSignInProblem().empty();
      };
      co_await Until(lost);
      told = false;
      continue;
    }
    std::string problem = auth_.keptSignInProblem();
    if (!problem.empty()) {
      // The old account's progress is still there: nothing is made over it unasked.
      if (!told) {
        told = true;
        if (cloud_) cloud_->TellPlayer(problem);
        ShowCard(problem);
      }
      choice_ = Choice::None;
      std::function<bool()> settled = [this] {
        return auth_.currentUser() || auth_.keptSignInProblem().empty() ||
               (asking() && choice_ != Choice::None);
      };
      co_await Until(settled);
      if (choice_ == Choice::NewGuest) {
        Log::Info("Sign-in: the player chose a new guest");
        card_->SetActive(false);
        auth_.AgreeToNewGuest();
      } else if (choice_ == Choice::Later) {
        // Asked again at the next start; until then the game plays without saving.
        Log::Info("Sign-in: the player left the kept sign-in for later");
        card_->SetActive(false);
        std::function<bool()> resolved = [this] {
          return auth_.currentUser() || auth_.keptSignInProblem().empty();
        };
        co_await Until(resolved);
      }
      continue;
    }
    signingIn_ = true;
    auto result = std::make_shared<AuthResult>();
    auto answered = std::make_shared<bool>(false);
    auth_.SignInAnonymously([result, answered](const AuthResult& r) {
      *result = r;
      *answered = true;
    });
    // Built before the co_await: g++ 12 destroys a lambda that copies a captured shared_ptr
    // inside a co_await expression once too often, freeing the flag while the callback holds it.
    std::function<bool()> isAnswered = [answered] { return *answered; };
    co_await Until(isAnswered);
    signingIn_ = false;
    if (result->ok) continue;  // signed in: load on the next turn of the loop
    if (!auth_.keptSignInProblem().empty()) continue;  // the kept sign-in turned out unusable
    Log::Error("****** Guest sign-in failed: " + result->error + "; trying again in " +
               std::to_string(static_cast<int>(retryDelay_)) + " s");
    co_await WaitRealtime(retryDelay_);
    retryDelay_ = std::min(retryDelay_ * 2.0f, 60.0f);
  }
}
