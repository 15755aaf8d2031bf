// Applies the saved or system theme before the first paint (a classic script so it runs before
// the module graph; inline scripts are not allowed by the content policy).
(function () {
  try {
    var saved = localStorage.getItem('kw-theme');
    var theme =
      saved === 'dark' || saved === 'light'
        ? saved
        : window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches
          ? 'dark'
          : 'light';
    var root = document.documentElement;
    root.setAttribute('data-theme', theme);
    root.classList.toggle('dark', theme === 'dark');
  } catch (e) {
    /* storage unavailable: the stylesheet default applies */
  }
})();
