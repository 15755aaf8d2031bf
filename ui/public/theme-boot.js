// Applies the saved or system theme before the first paint (a classic script so it runs before
// the module graph; inline scripts are not allowed by the content policy). The same rule as
// src/frame/theme.ts: stored "dark"/"light", else the system preference, then stored so the
// first start fixes the preference of that moment.
(function () {
  var theme = 'light';
  try {
    var saved = localStorage.getItem('kw-theme');
    theme =
      saved === 'dark' || saved === 'light'
        ? saved
        : window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches
          ? 'dark'
          : 'light';
  } catch (e) {
    /* storage unavailable: fall back to the system preference below */
    theme = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  }
  var root = document.documentElement;
  root.setAttribute('data-theme', theme);
  root.classList.toggle('dark', theme === 'dark');
  try {
    localStorage.setItem('kw-theme', theme);
  } catch (e) {
    /* storage unavailable: the theme holds for this page only */
  }
})();
