#pragma once
// The top bar's three view tabs (scope, orbit, reference book): the view each one chooses, its value in a view-tab
// event, and which one shows selected in a view. Exactly one tab shows selected in the scope, orbit and book views.
namespace zemora {

constexpr int kViewTabCount = 3;

// Tab 0 "FakeTabScope", 1 "FakeTabOrbit", 2 "FakeTabReference"; -1 for anything else.
int viewTabEventValue(int tab);
// The view the tab chooses: 0 scope, 1 orbit, 4 reference book; -1 for no tab.
int viewOfViewTab(int tab);
// The tab that shows selected in the view; -1 for a view without a tab (the developer's fly camera), which keeps
// the selection it had.
int viewTabOfView(int view);

} // namespace zemora
