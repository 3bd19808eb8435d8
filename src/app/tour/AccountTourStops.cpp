// The tour's sign-in and profile stops: a new player's nickname (refused, then taken) and the
// player's own profile with its rename and feedback forms.
#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/account/FeedbackPopup.h"
#include "screens/account/NameChangePopup.h"
#include "screens/account/ProfileScreen.h"
#include "services/LoginFlow.h"

namespace {
ProfileScreen* Profile(TourContext& t) {
  Node* node = t.world().uiRoot().FindDeep("Profile");
  return node ? node->GetComponent<ProfileScreen>() : nullptr;
}

// Closes the profile's form and the profile.
void CloseProfile(TourContext& t) {
  for (int i = 0; i < 2; ++i) {
    t.Back();
    t.Seconds(0.4f);
  }
}
}  // namespace

void AddSignInTourStops(ScreenTour& tour) {
  tour.Add({"nickname",
            [](TourContext& t) {
              // A new player is asked for a nickname before anything else.
              LoginFlow* login = LoginFlow::instance;
              if (!login) return;
              t.Until([login] { return login->state() == LoginFlow::State::Naming; }, 20.0f);
              t.Seconds(0.5f);
            },
            {}});
  tour.Add({"nickname_refused",
            [](TourContext& t) {
              // A name the filter refuses, typed and confirmed: the card says why.
              Node* naming = t.world().uiRoot().FindDeep("Naming");
              Node* field = naming ? naming->FindDeep("Nickname") : nullptr;
              Node* confirm = naming ? naming->FindDeep("Confirm") : nullptr;
              if (!field || !confirm) return;
              t.Tap(field);
              if (UiTextField* text = field->GetComponent<UiTextField>()) text->Type("Big Dick");
              t.Frames(2);
              t.Tap(confirm);
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              // A good name: the login screen leaves and the game is entered.
              LoginFlow* login = LoginFlow::instance;
              if (!login) return;
              login->ConfirmPlayerName("Tourist");
              t.Until([login] { return login->state() == LoginFlow::State::InMenu; }, 20.0f);
            }});
}

void AddProfileTourStops(ScreenTour& tour) {
  tour.Add({"profile",
            [](TourContext& t) {
              ProfileScreen* profile = Profile(t);
              if (!profile) return;
              if (profile->ownTap) t.Tap(profile->ownTap->node());
              t.Seconds(1.5f);
            },
            {}});
  tour.Add({"profile_matches",
            [](TourContext& t) {
              if (ProfileScreen* profile = Profile(t)) profile->OpenProfileTab(1);
              t.Seconds(0.8f);
            },
            [](TourContext& t) {
              if (ProfileScreen* profile = Profile(t)) profile->OpenProfileTab(0);
              t.Seconds(0.3f);
            }});
  tour.Add({"profile_rename",
            [](TourContext& t) {
              ProfileScreen* profile = Profile(t);
              if (profile && profile->nameChange) profile->nameChange->Open();
              t.Seconds(0.8f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.5f);
            }});
  tour.Add({"profile_feedback",
            [](TourContext& t) {
              ProfileScreen* profile = Profile(t);
              if (profile && profile->feedbackForm) profile->feedbackForm->Open();
              t.Seconds(0.8f);
            },
            [](TourContext& t) { CloseProfile(t); }});
}
