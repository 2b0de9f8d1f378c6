<!DOCTYPE html>
<html lang="en">
<head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>Fixture Slideshow</title>
<meta name="description" content="Fixture Slideshow - Enter: Slideshow Subtitle"><?php $jasUrl = ((empty($_SERVER["HTTPS"]) or $_SERVER["HTTPS"] === "off") ? "http" : "https") . "://" . (isset($_SERVER["HTTP_HOST"]) ? $_SERVER["HTTP_HOST"] : "localhost") . rtrim(dirname($_SERVER["SCRIPT_NAME"]), "/") . "/"; ?><link rel="canonical" href="<?php echo htmlspecialchars($jasUrl); ?>_jas.php"><meta property="og:type" content="website"><meta property="og:url" content="<?php echo htmlspecialchars($jasUrl); ?>_jas.php"><meta property="og:title" content="Fixture Slideshow"><meta property="og:description" content="Fixture Slideshow - Enter: Slideshow Subtitle"><meta property="og:image" content="<?php echo htmlspecialchars($jasUrl); ?>_jas_img/m_winter.jpg"><meta property="og:image:width" content="8"><meta property="og:image:height" content="6"><meta property="og:image:alt" content="Snow on the fjord."><meta name="twitter:card" content="summary_large_image">
<link rel="stylesheet" type="text/css" href="_layout/fonts.css"><style type="text/css">
@import url("_layout/jas_1-col.css")
</style><style type="text/css">#thumbnails button{float:left;padding:0;margin:0;border:0;background:none;cursor:pointer;font:inherit}#thumbnails button img{display:block;height:auto}#thumbnails button:focus-visible,#fullscreen:focus-visible{outline:3px solid #1a73e8;outline-offset:-1px;box-shadow:0 0 0 5px #ffffff}#fullscreen{margin-left:8px;padding:0;border:0;background:none;font:inherit;color:inherit;cursor:pointer}@media screen and (max-width: 760px){#thumbnails button{width:calc(25% - 4px);margin:1px}#thumbnails button img{width:100%;box-sizing:border-box;margin:0}}#pagetitle{margin:0}.skip{position:absolute;left:-10000px;top:0;z-index:9;padding:6px 10px;background:#ffffff;color:#1a1a1a}.skip:focus{left:8px;top:8px}@media screen and (max-width: 760px){#wrapper main{display:flex;flex-wrap:wrap;align-items:center;width:100%}#wrapper h1{position:static;box-sizing:border-box;margin-bottom:6px}}</style><noscript><style type="text/css">#wrapper{position:static;width:auto;height:auto;padding:8px}#wrapper div,#wrapper h1{position:static}#navigation,#autostop,#legend,#thumbnails{display:none}#pictures{list-style:none;margin:12px 0;padding:0}#pictures li{display:inline-block;vertical-align:top;width:220px;margin:0 12px 12px 0}#pictures img{display:block;max-width:100%;height:auto;border:1px solid #808080}#pictures a{display:block;color:#1a3d8f;background:#ffffff;text-decoration:none}#pictures span{display:block;padding:4px 6px}#pictures a:hover span,#pictures a:focus span{text-decoration:underline}</style></noscript>
<!--[if lt IE 9]>
<link rel="stylesheet" type="text/css" href="_layout/ie.css">
<![endif]-->
<link rel="icon" href="../../_shared/favicon.ico" type="image/ico">
</head>
<body style="font-family:Verdana">
<!--Img=gradient.jpg-->
<!--Bgr=background_gradient.jpg-->
<div id="wrapper">
<main><a class="skip" href="#image">Skip to the picture</a><h1 id="pagetitle">Fixture Slideshow</h1><div id="thumbnails"></div>
<div id="subtitle">
Enter: Slideshow Subtitle
</div>
<div id="copyright">
Enter: Copyright Info
</div>
<div id="legend" aria-live="polite"></div>
<div id="navigation"><a href="#" id="previous" title="Previous picture (left arrow key)">Previous</a> <span id="counter"></span> <a href="#" id="next" title="Next picture (right arrow key)">Next</a></div>
<div id="image"><picture><source type="image/webp" srcset="_jas_img/m_winter.jpg.webp 8w" sizes="(max-width: 760px) calc(100vw - 16px), 8px"><img id="slide" src="_jas_img/m_winter.jpg" srcset="_jas_img/m_winter.jpg 8w" sizes="(max-width: 760px) calc(100vw - 16px), 8px" width="8" height="6" alt="Snow on the fjord." fetchpriority="high"></picture></div>
<div id="autostop"><a href="#" id="autoStop" title="Play or stop the slideshow">Auto</a><button type="button" id="fullscreen" title="Full screen (F key)">Full screen</button></div>
<noscript>
<ul id="pictures"><li><a href="_jas_img/m_winter.jpg"><img src="_jas_img/t_winter.jpg" width="8" height="6" alt="" loading="lazy"><span>Snow on the fjord.</span></a></li><li><a href="_jas_img/m_Summer%20%C3%A9t%C3%A9.JPG"><img src="_jas_img/t_Summer%20%C3%A9t%C3%A9.JPG" width="8" height="6" alt="" loading="lazy"><span>Caf&#233; au bord de l'eau deuxi&#232;me ligne!</span></a></li><li><a href="_jas_img/m_spring_before.jpg"><img src="_jas_img/t_spring_before.jpg" width="8" height="6" alt="" loading="lazy"><span>Blanks inside and a TAB.</span></a></li><li><a href="_jas_img/m_spring_after.jpg"><img src="_jas_img/t_spring_after.jpg" width="8" height="6" alt="" loading="lazy"><span>Bl&aring;b&aelig;r &amp; S&oslash;ndre &copy; 2024 &euro; 5 @ &#322;&amp;oacute;d&#378;.</span></a></li><li><a href="autumn_first.gif"><img src="autumn_first.gif" width="200" alt="" loading="lazy"><span>Line one line two line three.</span></a></li><li><a href="_jas_img/m_autumn_second.bmp.jpg"><img src="_jas_img/t_autumn_second.bmp.jpg" width="8" height="6" alt="" loading="lazy"><span>autumn_second.bmp</span></a></li><li><a href="_jas_img/m_quotes.jpg"><img src="_jas_img/t_quotes.jpg" width="8" height="6" alt="" loading="lazy"><span>She said &quot;hello&quot; and 'goodbye'?</span></a></li><li><a href="_jas_img/m_old.jpg"><img src="_jas_img/t_old.jpg" width="8" height="6" alt="" loading="lazy"><span>old.jpg</span></a></li><li><a href="_jas_img/m_entities.jpg"><img src="_jas_img/t_entities.jpg" width="8" height="6" alt="" loading="lazy"><span>Single-quoted entry with &aelig; and A and &9742; mark.</span></a></li><li><a href="_jas_img/m_slashes.jpg"><img src="_jas_img/t_slashes.jpg" width="8" height="6" alt="" loading="lazy"><span>C:\photos\x and a tabhere and &#128512; smile.</span></a></li></ul>
</noscript>
</main></div>
<!-- Slideshow page made with Pelmark -->
<?php if (is_file("_jas_img/_jas_img.js")) { ?><script type="text/javascript" src="_jas_img/_jas_img.js"></script><?php } ?><script type="text/javascript" src="_jas.js"></script>
<script type="text/javascript">
if (window.jasSlideshow) {
jasSlideshow.start();
}
</script>
</body>
</html>
