/* The report's script: the search by field id, and the changes-only view
   when the page is opened at #aenderungen. Written into the page's <script>
   as it stands after this comment (tools/feldpflege_cli/EmbedFiles.cmake);
   the page reads fully without it, so the search field shows only with it. */
(function () {
  var suche = document.getElementById('suche');
  var zeilen = document.querySelectorAll('tr[data-feld]');
  suche.hidden = false;
  suche.addEventListener('input', function () {
    var text = suche.value.trim().toLowerCase();
    zeilen.forEach(function (zeile) {
      zeile.hidden = text !== '' && zeile.dataset.feld.toLowerCase().indexOf(text) < 0;
    });
  });
  if (location.hash === '#aenderungen') {
    document.getElementById('ansicht-aenderungen').checked = true;
  }
})();
