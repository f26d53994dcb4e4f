-- Pandoc filter for the installed HTML pages: a link to the methods notes'
-- Markdown goes to their HTML page instead, installed beside it; links to
-- the other documents stay, since their Markdown is installed too.
function Link(link)
  link.target = link.target:gsub("^methods%.md", "methods.html")
  return link
end
