// The worksheet and results of Kelvane in a browser. Every rule (the key
// filter, the length limit, the notes limit, the kept scores' text, the
// Compute with its messages, report and chart) comes from the engine, the
// same C++ core as the desktop's, compiled to WebAssembly; the scripts only
// wire the page's controls to it, as the desktop's windows do. build-page
// puts the scripts of scripts/ here, one concern each, in one scope.
'use strict';
(() => {
{{SCRIPTS}}
})();
